// Conversion between UTF-16 and 8-bit code pages, which are named by their numbers.
//
// A conversion fails only for an unknown code page. Bytes that mean nothing become U+FFFD; a character that the code
// page lacks becomes '?', and half a surrogate pair becomes U+FFFD in UTF-8.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

inline constexpr int kCodePageDefault = 0;  // Stands for kCodePageWestern.
inline constexpr int kCodePageOem = 1;      // Stands for kCodePageTerminal.
inline constexpr int kCodePageTerminal = 437;
inline constexpr int kCodePageWestern = 1252;  // Every byte survives a round trip.
inline constexpr int kCodePageAscii = 20127;
inline constexpr int kCodePageUtf8 = 65001;

bool IsKnownCodePage(int code_page);

std::optional<std::u16string> DecodeText(std::string_view bytes, int code_page);
std::optional<std::string> EncodeText(std::u16string_view text, int code_page);
// The same, but a letter followed by combining marks becomes the one character that the code page has for them, where
// it has none for the marks themselves: "e" with a combining acute is 0xE9 in the western code page, and one '?' in
// ASCII.
std::optional<std::string> EncodeComposed(std::u16string_view text, int code_page);

// Between the bytes of typed text and what the desktop takes.
std::string WesternToUtf8(std::string_view bytes);
std::string Utf8ToWestern(std::string_view bytes);

// While it lives, the C library takes this thread's multibyte texts for UTF-8. For libraries that convert names by
// the locale, which otherwise stays "C".
class ScopedUtf8Locale {
public:
    ScopedUtf8Locale();
    ScopedUtf8Locale(const ScopedUtf8Locale&) = delete;
    ScopedUtf8Locale& operator=(const ScopedUtf8Locale&) = delete;
    ~ScopedUtf8Locale();

private:
    void* previous_;
};

}  // namespace platform
