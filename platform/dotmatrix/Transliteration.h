// The printer's character set: plain ASCII.
//
// Dot-matrix printers are driven in their ASCII set, so accented letters are
// printed as their base letters ("São João" prints "Sao Joao"). A control
// character inside a text would be obeyed by the printer as a command (an ESC
// in a bill's note could change the page), so it prints as a blank instead.
#pragma once

namespace dotmatrix {

// The single byte printed for a character: itself for printable ASCII, its
// base letter for an accented one, a blank for a control character, '?' for
// anything else.
char PrintableByte(char32_t character);

}  // namespace dotmatrix
