// Language codes as users and files write them: "de", "deu" and "ger" name the same language.
#pragma once

#include <string_view>

namespace avcore {

// Whether text has the shape of an ISO 639-1 or 639-2 code (two or three letters).
bool IsLanguageCode(std::string_view text);
// Whether a language asked for (two or three letters, any case) is the one a track is tagged with.
bool SameLanguage(std::string_view asked, std::string_view tagged);

} // namespace avcore
