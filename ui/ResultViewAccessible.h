// What assistive technology reads from the result box: an editable multi-line
// text with its name and description, its text by characters, words,
// sentences and lines, its caret and selection, and where its characters
// stand on the screen, as the window's other text box tells them.
#pragma once

namespace velvarin::ui {

// Makes the result box's accessible interface known to the toolkit; the
// first call does it, later calls do nothing.
void InstallResultViewAccessibility();

}  // namespace velvarin::ui
