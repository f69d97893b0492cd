// The formats that README.md, the help pages and the AppStream metainfo name are the formats of
// the catalogue, so that a format added to the program cannot be left out of its texts.
#include "profiles/catalogue.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

// Readable failure messages for lists of names.
inline void PrintTo(const QStringList& list, std::ostream* os) {
    *os << '[' << list.join(QStringLiteral(", ")).toStdString() << ']';
}

namespace {

const QString Source = QStringLiteral(VARID_SOURCE_DIR "/");

QString readText(const QString& relative) {
    QFile file(Source + relative);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The first word of every format's name, in catalogue order ("SWF (Flash video)" gives "SWF").
QStringList catalogueNames() {
    QStringList names;
    for (const TFormatInfo& f : FormatCatalogue())
        names << f.Format.section(QLatin1Char(' '), 0, 0);
    return names;
}

// The format names in a piece of text: every word of capitals and digits ("MP4", "3GP"), and every
// other word that is a format's name ("WebM", "Opus"); markup is left out.
QStringList namesIn(QString text) {
    text.replace(QRegularExpression(QStringLiteral("<[^>]*>")), QStringLiteral(" "));
    const QStringList catalogue = catalogueNames();
    QStringList found;
    for (auto it = QRegularExpression(QStringLiteral("\\b[A-Za-z0-9]+\\b")).globalMatch(text);
         it.hasNext();) {
        const QString word = it.next().captured();
        const bool capitals =
            word.size() > 1 && word == word.toUpper() && word.contains(QRegularExpression("[A-Z]"));
        if (capitals || catalogue.contains(word))
            found << word;
    }
    return found;
}

QStringList sorted(QStringList names) {
    names.sort();
    return names;
}

QStringList upper(QStringList names) {
    for (QString& name : names)
        name = name.toUpper();
    return names;
}

// The text of a page between a start and the next end; "" when the start is missing.
QString between(const QString& page, const QString& start, const QString& end) {
    const qsizetype from = page.indexOf(start);
    if (from < 0)
        return {};
    const qsizetype to = page.indexOf(end, from + start.size());
    return page.mid(from + start.size(), to < 0 ? -1 : to - from - start.size());
}

} // namespace

// README's introduction lists every format in catalogue order.
TEST(FormatNamesTest, ReadmeListsTheCatalogue) {
    const QString readme = readText(QStringLiteral("README.md"));
    const QRegularExpressionMatch list =
        QRegularExpression(QStringLiteral("output formats \\(([^)]*)\\)")).match(readme.simplified());
    ASSERT_TRUE(list.hasMatch());
    EXPECT_EQ(list.captured(1).split(QStringLiteral(", ")), catalogueNames());
}

// Every help page names the catalogue's formats in its overview, and --format lists them in
// catalogue order.
TEST(FormatNamesTest, HelpPagesListTheCatalogue) {
    for (const char* language : {"English", "German", "French", "Spanish"}) {
        SCOPED_TRACE(language);
        const QString page = readText(QStringLiteral("langs/%1_help.html").arg(QLatin1String(language)));
        ASSERT_FALSE(page.isEmpty());
        EXPECT_EQ(
            sorted(namesIn(between(page, QStringLiteral("id=\"overview\""), QStringLiteral("</table>")))),
            sorted(catalogueNames()));
        const QString option = between(page, QStringLiteral("<code>--format"), QStringLiteral("("));
        EXPECT_EQ(namesIn(option.mid(option.indexOf(QStringLiteral("<td>")))), upper(catalogueNames()));
    }
}

TEST(FormatNamesTest, MetainfoListsTheCatalogue) {
    const QString metainfo = readText(QStringLiteral("packaging/org.varid.VideoConverter.metainfo.xml"));
    EXPECT_EQ(sorted(namesIn(between(metainfo, QStringLiteral("<ul>"), QStringLiteral("Editable profiles")))),
              sorted(catalogueNames()));
}
