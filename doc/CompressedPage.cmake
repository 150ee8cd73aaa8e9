# Turns a manual page's scdoc source into the gzip-compressed roff page that is installed, with no
# name or time stamp in the gzip header, so that the same source always gives the same bytes.
# cmake -DSCDOC=<scdoc> -DSOURCE=<page.scd> -DOUTPUT=<page.1.gz> -P CompressedPage.cmake

cmake_minimum_required(VERSION 3.25)

get_filename_component(roff "${OUTPUT}" NAME_WLE)
set(roff "${CMAKE_CURRENT_BINARY_DIR}/${roff}")
execute_process(COMMAND "${SCDOC}" INPUT_FILE "${SOURCE}" OUTPUT_FILE "${roff}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "scdoc failed on ${SOURCE}")
endif()
execute_process(COMMAND gzip -9 -n -c "${roff}" OUTPUT_FILE "${OUTPUT}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "gzip failed on ${roff}")
endif()
