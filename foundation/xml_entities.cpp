/*
 * Translates between five special characters and their entity references, using one table for both
 * directions. Escaping looks each character up by itself; unescaping looks for a reference at the
 * front of what is left, and copies one character when none matches.
 */
#include "foundation/xml_entities.h"

#include <algorithm>

namespace ZTools {
namespace {

struct Entity {
    char character;
    std::string_view reference;
};

constexpr Entity kEntities[] = {{'<', "&lt;"}, {'>', "&gt;"}, {'\'', "&apos;"}, {'"', "&quot;"}, {'&', "&amp;"}};

template <typename Predicate>
const Entity* FindEntity(Predicate matches) {
    const Entity* entity = std::find_if(std::begin(kEntities), std::end(kEntities), matches);
    return entity == std::end(kEntities) ? nullptr : entity;
}

}  // namespace

ZString XmlEscapeChars(std::string_view text) {
    std::string escaped;
    for (const char& ch : text) {
        const Entity* entity = FindEntity([ch](const Entity& candidate) { return candidate.character == ch; });
        escaped += entity ? entity->reference : std::string_view(&ch, 1);
    }
    return escaped;
}

void XmlUnescapeChars(ZString& text) {
    if (text.Str().find('&') == std::string::npos) return;
    std::string plain;
    for (std::string_view rest = text; !rest.empty();) {
        const Entity* entity =
            FindEntity([rest](const Entity& candidate) { return rest.starts_with(candidate.reference); });
        // After "&amp;" in "&amp;lt;" the rest is "lt;", so the new ampersand is not looked at
        // again.
        plain += entity ? entity->character : rest.front();
        rest.remove_prefix(entity ? entity->reference.size() : 1);
    }
    // Assigned last, because `rest` views the text's own characters during the loop.
    text = plain;
}

}  // namespace ZTools
