#include "platform/code_page.h"

#include <iconv.h>
#include <locale.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <map>
#include <memory>

#include "platform/system/letter_compositions.h"

namespace platform {
namespace {

constexpr const char* kUtf16Name = std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";
constexpr char16_t kReplacementCharacter = 0xFFFD;
constexpr int kCodePageKoi8 = 20866;
constexpr int kCodePageIsoBase = 28590;  // Plus n, for ISO-8859-n.
constexpr int kIsoCodePages = 16;

// The bytes that the western code page leaves unassigned. Each stands for the control character of its number.
constexpr std::u16string_view kWesternGaps = u"\x81\x8D\x8F\x90\x9D";

int Resolve(int code_page) {
    if (code_page == kCodePageDefault) return kCodePageWestern;
    return code_page == kCodePageOem ? kCodePageTerminal : code_page;
}

std::string CharsetName(int code_page) {
    if (code_page == kCodePageUtf8) return "UTF-8";
    if (code_page == kCodePageAscii) return "ASCII";
    if (code_page == kCodePageKoi8) return "KOI8-R";
    if (code_page > kCodePageIsoBase && code_page <= kCodePageIsoBase + kIsoCodePages) {
        return "ISO-8859-" + std::to_string(code_page - kCodePageIsoBase);
    }
    return "CP" + std::to_string(code_page);
}

std::string_view BytesOf(std::u16string_view text) {
    return {reinterpret_cast<const char*>(text.data()), text.size() * sizeof(char16_t)};
}

bool StartsWithSurrogatePair(std::u16string_view text) {
    return text.size() >= 2 && (text[0] & 0xFC00) == 0xD800 && (text[1] & 0xFC00) == 0xDC00;
}

// One direction between two character sets.
class Converter {
public:
    Converter(const std::string& from, const std::string& to) : handle_(iconv_open(to.c_str(), from.c_str())) {}
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    ~Converter() {
        if (IsOpen()) iconv_close(handle_);
    }

    bool IsOpen() const { return handle_ != reinterpret_cast<iconv_t>(-1); }

    // Appends the conversion of `input` up to the first thing that has none, and answers how many bytes that took.
    size_t Convert(std::string_view input, std::string& output) {
        char* next = const_cast<char*>(input.data());
        size_t left = input.size();
        while (left > 0 && Step(&next, &left, output)) {
        }
        // Some code pages hold a letter back in case an accent follows.
        Step(nullptr, nullptr, output);
        return input.size() - left;
    }

private:
    // True when only the lack of room stopped it.
    bool Step(char** next, size_t* left, std::string& output) {
        char chunk[4096];
        char* end = chunk;
        size_t room = sizeof chunk;
        const bool full = iconv(handle_, next, left, &end, &room) == static_cast<size_t>(-1) && errno == E2BIG;
        output.append(chunk, end);
        return full;
    }

    iconv_t handle_;
};

class CodePage {
public:
    // Null for an unknown number. Opening a converter costs far more than most conversions, so they are kept.
    static CodePage* Find(int number) {
        thread_local std::map<int, CodePage> opened;
        number = Resolve(number);
        const auto place = opened.try_emplace(number, number).first;
        if (place->second.decoder_.IsOpen() && place->second.encoder_.IsOpen()) return &place->second;
        opened.erase(place);
        return nullptr;
    }

    explicit CodePage(int number)
        : number_(number), decoder_(CharsetName(number), kUtf16Name), encoder_(kUtf16Name, CharsetName(number)) {}

    std::u16string Decode(std::string_view bytes) {
        std::string units;
        while (true) {
            bytes.remove_prefix(decoder_.Convert(bytes, units));
            if (bytes.empty()) break;
            const char16_t byte = static_cast<unsigned char>(bytes.front());
            const char16_t substitute = IsGap(byte) ? byte : kReplacementCharacter;
            units += BytesOf({&substitute, 1});
            bytes.remove_prefix(1);
        }
        std::u16string text(units.size() / sizeof(char16_t), u'\0');
        std::memcpy(text.data(), units.data(), units.size());
        return text;
    }

    std::string Encode(std::u16string_view text) {
        const char16_t substitute = number_ == kCodePageUtf8 ? kReplacementCharacter : u'?';
        std::string bytes;
        while (true) {
            text.remove_prefix(encoder_.Convert(BytesOf(text), bytes) / sizeof(char16_t));
            if (text.empty()) return bytes;
            if (IsGap(text.front())) {
                bytes += static_cast<char>(text.front());
            } else {
                encoder_.Convert(BytesOf({&substitute, 1}), bytes);
            }
            text.remove_prefix(StartsWithSurrogatePair(text) ? 2 : 1);
        }
    }

    // For a character other than the question mark.
    bool Has(char16_t code) {
        const char16_t one[] = {code};
        return Encode({one, 1}) != "?";
    }

private:
    bool IsGap(char16_t code) const {
        return number_ == kCodePageWestern && kWesternGaps.find(code) != std::u16string_view::npos;
    }

    int number_;
    Converter decoder_;
    Converter encoder_;
};

std::optional<char16_t> Composed(char16_t letter, char16_t mark) {
    const LetterComposition key{letter, mark, 0};
    const auto before = [](const LetterComposition& a, const LetterComposition& b) {
        return a.letter != b.letter ? a.letter < b.letter : a.mark < b.mark;
    };
    const auto* found = std::lower_bound(std::begin(kLetterCompositions), std::end(kLetterCompositions), key, before);
    if (found == std::end(kLetterCompositions) || found->letter != letter || found->mark != mark) return std::nullopt;
    return found->composed;
}

// Null where the system has none, which leaves the thread's locale as it is.
locale_t Utf8Locale() {
    static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
    return locale;
}

}  // namespace

bool IsKnownCodePage(int code_page) { return CodePage::Find(code_page) != nullptr; }

std::optional<std::u16string> DecodeText(std::string_view bytes, int code_page) {
    CodePage* page = CodePage::Find(code_page);
    if (!page) return std::nullopt;
    return page->Decode(bytes);
}

std::optional<std::string> EncodeText(std::u16string_view text, int code_page) {
    CodePage* page = CodePage::Find(code_page);
    if (!page) return std::nullopt;
    return page->Encode(text);
}

std::optional<std::string> EncodeComposed(std::u16string_view text, int code_page) {
    CodePage* page = CodePage::Find(code_page);
    if (!page) return std::nullopt;
    std::u16string composed;
    composed.reserve(text.size());
    for (const char16_t code : text) {
        const std::optional<char16_t> letter = composed.empty() ? std::nullopt : Composed(composed.back(), code);
        // Like any other character that the code page lacks, a letter and mark that it cannot write become one '?'.
        if (letter && !page->Has(code)) {
            composed.back() = page->Has(*letter) ? *letter : u'?';
        } else {
            composed += code;
        }
    }
    return page->Encode(composed);
}

std::string WesternToUtf8(std::string_view bytes) {
    return EncodeText(DecodeText(bytes, kCodePageWestern).value_or(u""), kCodePageUtf8).value_or("");
}

std::string Utf8ToWestern(std::string_view bytes) {
    return EncodeText(DecodeText(bytes, kCodePageUtf8).value_or(u""), kCodePageWestern).value_or("");
}

ScopedUtf8Locale::ScopedUtf8Locale() : previous_(uselocale(Utf8Locale())) {}

ScopedUtf8Locale::~ScopedUtf8Locale() { uselocale(static_cast<locale_t>(previous_)); }

}  // namespace platform
