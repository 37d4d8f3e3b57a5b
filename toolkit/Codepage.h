// The program's texts are Windows-1252; typed characters reach key hooks as
// one byte of that code page.
#pragma once

// The Windows-1252 byte of a character, or 0 when it has none.
unsigned char UnicodeToCp1252(char32_t c);
char32_t Cp1252ToUnicode(unsigned char b);
