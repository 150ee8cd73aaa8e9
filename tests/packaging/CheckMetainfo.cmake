# The software-centre data: its newest release is this build's version, and, where appstreamcli
# is installed, it passes the AppStream validator.
# cmake -DMETAINFO=<file> -DVERSION=<x.y.z.w> [-DAPPSTREAMCLI=<path>] -P CheckMetainfo.cmake

cmake_minimum_required(VERSION 3.25)

file(READ "${METAINFO}" text)
if(NOT text MATCHES "<release version=\"([^\"]*)\"")
  message(FATAL_ERROR "${METAINFO} lists no release")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL VERSION)
  message(FATAL_ERROR "${METAINFO}: newest release is ${CMAKE_MATCH_1}, the build is ${VERSION}")
endif()

if(APPSTREAMCLI)
  execute_process(COMMAND "${APPSTREAMCLI}" validate --no-net "${METAINFO}"
                  OUTPUT_VARIABLE report ERROR_VARIABLE report)
  # The id is the plain program name, like the desktop file and the icon, not a reverse domain.
  string(REGEX REPLACE "[^\n]*cid-desktopapp-is-not-rdns[^\n]*" "" findings "${report}")
  if(findings MATCHES "(^|\n)[EW]: ")
    message(FATAL_ERROR "appstreamcli validate ${METAINFO}:\n${report}")
  endif()
endif()
