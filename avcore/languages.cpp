// The ISO 639 language codes a user may name a track by: the two-letter code (639-1) and the
// three-letter codes (639-2, terminology and bibliographic forms), as the iso-codes tables list them.
#include "languages.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace avcore {
namespace {

// One row per language; a code names the row when it equals any of its three fields. SameLanguage
// turns empty input away before scanning, so an empty bibliographic field never matches.
struct Language {
    std::string_view twoLetter;
    std::string_view terminology;
    std::string_view bibliographic; // empty when it is the terminology code
};

// clang-format off
constexpr std::array<Language, 184> kLanguages = {{
    {"aa", "aar", ""}, {"ab", "abk", ""}, {"af", "afr", ""}, {"ak", "aka", ""}, {"am", "amh", ""},
    {"ar", "ara", ""}, {"an", "arg", ""}, {"as", "asm", ""}, {"av", "ava", ""}, {"ae", "ave", ""},
    {"ay", "aym", ""}, {"az", "aze", ""}, {"ba", "bak", ""}, {"bm", "bam", ""}, {"be", "bel", ""},
    {"bn", "ben", ""}, {"bh", "bih", ""}, {"bi", "bis", ""}, {"bo", "bod", "tib"}, {"bs", "bos", ""},
    {"br", "bre", ""}, {"bg", "bul", ""}, {"ca", "cat", ""}, {"cs", "ces", "cze"}, {"ch", "cha", ""},
    {"ce", "che", ""}, {"cu", "chu", ""}, {"cv", "chv", ""}, {"kw", "cor", ""}, {"co", "cos", ""},
    {"cr", "cre", ""}, {"cy", "cym", "wel"}, {"da", "dan", ""}, {"de", "deu", "ger"}, {"dv", "div", ""},
    {"dz", "dzo", ""}, {"el", "ell", "gre"}, {"en", "eng", ""}, {"eo", "epo", ""}, {"et", "est", ""},
    {"eu", "eus", "baq"}, {"ee", "ewe", ""}, {"fo", "fao", ""}, {"fa", "fas", "per"}, {"fj", "fij", ""},
    {"fi", "fin", ""}, {"fr", "fra", "fre"}, {"fy", "fry", ""}, {"ff", "ful", ""}, {"gd", "gla", ""},
    {"ga", "gle", ""}, {"gl", "glg", ""}, {"gv", "glv", ""}, {"gn", "grn", ""}, {"gu", "guj", ""},
    {"ht", "hat", ""}, {"ha", "hau", ""}, {"he", "heb", ""}, {"hz", "her", ""}, {"hi", "hin", ""},
    {"ho", "hmo", ""}, {"hr", "hrv", ""}, {"hu", "hun", ""}, {"hy", "hye", "arm"}, {"ig", "ibo", ""},
    {"io", "ido", ""}, {"ii", "iii", ""}, {"iu", "iku", ""}, {"ie", "ile", ""}, {"ia", "ina", ""},
    {"id", "ind", ""}, {"ik", "ipk", ""}, {"is", "isl", "ice"}, {"it", "ita", ""}, {"jv", "jav", ""},
    {"ja", "jpn", ""}, {"kl", "kal", ""}, {"kn", "kan", ""}, {"ks", "kas", ""}, {"ka", "kat", "geo"},
    {"kr", "kau", ""}, {"kk", "kaz", ""}, {"km", "khm", ""}, {"ki", "kik", ""}, {"rw", "kin", ""},
    {"ky", "kir", ""}, {"kv", "kom", ""}, {"kg", "kon", ""}, {"ko", "kor", ""}, {"kj", "kua", ""},
    {"ku", "kur", ""}, {"lo", "lao", ""}, {"la", "lat", ""}, {"lv", "lav", ""}, {"li", "lim", ""},
    {"ln", "lin", ""}, {"lt", "lit", ""}, {"lb", "ltz", ""}, {"lu", "lub", ""}, {"lg", "lug", ""},
    {"mh", "mah", ""}, {"ml", "mal", ""}, {"mr", "mar", ""}, {"mk", "mkd", "mac"}, {"mg", "mlg", ""},
    {"mt", "mlt", ""}, {"mn", "mon", ""}, {"mi", "mri", "mao"}, {"ms", "msa", "may"}, {"my", "mya", "bur"},
    {"na", "nau", ""}, {"nv", "nav", ""}, {"nr", "nbl", ""}, {"nd", "nde", ""}, {"ng", "ndo", ""},
    {"ne", "nep", ""}, {"nl", "nld", "dut"}, {"nn", "nno", ""}, {"nb", "nob", ""}, {"no", "nor", ""},
    {"ny", "nya", ""}, {"oc", "oci", ""}, {"oj", "oji", ""}, {"or", "ori", ""}, {"om", "orm", ""},
    {"os", "oss", ""}, {"pa", "pan", ""}, {"pi", "pli", ""}, {"pl", "pol", ""}, {"pt", "por", ""},
    {"ps", "pus", ""}, {"qu", "que", ""}, {"rm", "roh", ""}, {"ro", "ron", "rum"}, {"rn", "run", ""},
    {"ru", "rus", ""}, {"sg", "sag", ""}, {"sa", "san", ""}, {"si", "sin", ""}, {"sk", "slk", "slo"},
    {"sl", "slv", ""}, {"se", "sme", ""}, {"sm", "smo", ""}, {"sn", "sna", ""}, {"sd", "snd", ""},
    {"so", "som", ""}, {"st", "sot", ""}, {"es", "spa", ""}, {"sq", "sqi", "alb"}, {"sc", "srd", ""},
    {"sr", "srp", ""}, {"ss", "ssw", ""}, {"su", "sun", ""}, {"sw", "swa", ""}, {"sv", "swe", ""},
    {"ty", "tah", ""}, {"ta", "tam", ""}, {"tt", "tat", ""}, {"te", "tel", ""}, {"tg", "tgk", ""},
    {"tl", "tgl", ""}, {"th", "tha", ""}, {"ti", "tir", ""}, {"to", "ton", ""}, {"tn", "tsn", ""},
    {"ts", "tso", ""}, {"tk", "tuk", ""}, {"tr", "tur", ""}, {"tw", "twi", ""}, {"ug", "uig", ""},
    {"uk", "ukr", ""}, {"ur", "urd", ""}, {"uz", "uzb", ""}, {"ve", "ven", ""}, {"vi", "vie", ""},
    {"vo", "vol", ""}, {"wa", "wln", ""}, {"wo", "wol", ""}, {"xh", "xho", ""}, {"yi", "yid", ""},
    {"yo", "yor", ""}, {"za", "zha", ""}, {"zh", "zho", "chi"}, {"zu", "zul", ""},
}};
// clang-format on

std::string Lower(std::string_view text) {
    std::string lower(text);
    // Each char goes through unsigned char because passing a negative char value to std::tolower
    // is undefined.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

} // namespace

// Checks shape only, not the table: any two or three letters in any case pass, so "XYZ" is
// accepted though no row lists it, while "en-US", "e1" and an empty string are not.
bool IsLanguageCode(std::string_view text) {
    return (text.size() == 2 || text.size() == 3) &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isalpha(c) != 0; });
}

// Both sides are lowered first, so case never matters. Example: asked "DE" and tagged "ger" become
// "de" and "ger"; they differ, so the scan runs, and the row holding "de" as its two-letter code
// and "ger" as its bibliographic code matches both.
bool SameLanguage(std::string_view asked, std::string_view tagged) {
    const std::string a = Lower(asked);
    const std::string t = Lower(tagged);
    // Empty on either side never matches, not even empty against empty; this also keeps the
    // table's empty bibliographic fields from matching.
    if (a.empty() || t.empty()) {
        return false;
    }
    // Equal codes match without the table, so two identical codes that no row lists, such as "xx"
    // and "XX", still count as the same language.
    if (a == t) {
        return true;
    }
    // Linear scan in which both codes must fall in one row. Codes from different rows, such as
    // "de" and "fr", or a code missing from the table against a different one, reach the end and
    // give false.
    for (const Language& l : kLanguages) {
        const bool isA = a == l.twoLetter || a == l.terminology || a == l.bibliographic;
        const bool isT = t == l.twoLetter || t == l.terminology || t == l.bibliographic;
        if (isA && isT) {
            return true;
        }
    }
    return false;
}

} // namespace avcore
