// The card's base address as the user types it: plain hexadecimal digits,
// nothing else, and a value that fits the 32-bit address the driver takes.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

// The value of text read as hexadecimal, or nothing when text is not one or
// more of 0-9, A-F, a-f alone (no blank, sign, prefix or any other character)
// or needs more than eight digits once its leading zeros are set aside.
std::optional<uint32_t> ParseHexAddress(const QString& text);

// Upper-case hexadecimal without leading zeros; zero is "0".
QString FormatHex(uint32_t value);
