/*
 * Reads what a pushed listing is of from the arguments it was opened with: the kind, the key it
 * asks by and the header title. valueOf treats a missing entry and a null one alike, read chooses
 * the kind by the ListingArguments it is given, and canAsk then decides whether that key can be
 * sent at all.
 */
#include "screens/catalogue/pushed_listing.h"

namespace {

// A key that is present with a value; a missing key and a null one are the same.
std::optional<QString> valueOf(const ArgumentMap &arguments, const char *key)
{
    return arguments.value(QLatin1String(key), std::nullopt);
}

// Only ASCII digits, with no sign: "12" passes, while "", "-3" and "1.5" fail.
bool isWholeNumber(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

} // namespace

bool ListingSubject::canAsk() const
{
    if (kind == ListingKind::None || key.isEmpty())
        return false;
    // Any kind other than Category takes any non-empty key; a category "7" can ask, a category
    // "drama" cannot.
    return kind != ListingKind::Category || isWholeNumber(key);
}

ListingSubject ListingSubject::read(const ArgumentMap &arguments, ListingArguments reads, UntitledHeader untitled)
{
    ListingSubject s;
    const std::optional<QString> tag = valueOf(arguments, "tag");
    switch (reads) {
    // A present "category" wins even when "tag" is present too: {category: "5", tag: "x"} gives
    // Category "5".
    case ListingArguments::TagOrCategory:
        if (const std::optional<QString> category = valueOf(arguments, "category")) {
            s.kind = ListingKind::Category;
            s.key = *category;
        } else if (tag) {
            s.kind = ListingKind::Tag;
            s.key = *tag;
        }
        break;
    case ListingArguments::Collection:
        if (tag) {
            s.kind = ListingKind::Collection;
            s.key = *tag;
        }
        break;
    case ListingArguments::Cast:
        if (const std::optional<QString> name = valueOf(arguments, "castName")) {
            s.kind = ListingKind::Cast;
            s.key = *name;
        }
        // A cast listing's header is the name or nothing; it has no "title" of its own.
        s.title = untitled == UntitledHeader::Empty ? QString() : s.key;
        return s;
    }

    // A present "title" always wins; with UntitledHeader::Tag a category listing still shows the
    // tag, and with Key and no key the header stays empty.
    if (const std::optional<QString> title = valueOf(arguments, "title"))
        s.title = *title;
    else if (untitled == UntitledHeader::Key)
        s.title = s.key;
    else if (untitled == UntitledHeader::Tag)
        s.title = tag.value_or(QString());
    return s;
}
