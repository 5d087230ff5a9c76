#include "data/sqlite_czech_collation.h"

#include "data/sqlite_handle.h"

#include <QCollator>
#include <QLocale>

#include <sqlite3.h>

#include <memory>

namespace sestava::data {

namespace {

// SQLite hands over UTF-16 in the machine's byte order (SQLITE_UTF16), so the
// text is compared in place without a copy.
int compareCzech(void* collator, int leftBytes, const void* left, int rightBytes, const void* right)
{
    const QStringView a(static_cast<const char16_t*>(left), leftBytes / 2);
    const QStringView b(static_cast<const char16_t*>(right), rightBytes / 2);
    return static_cast<const QCollator*>(collator)->compare(a, b);
}

void destroyCollator(void* collator)
{
    delete static_cast<QCollator*>(collator);
}

} // namespace

bool addCzechCollation(const QSqlDatabase& db, QString& error)
{
    sqlite3* handle = sqliteHandle(db);
    if (!handle) {
        error = QStringLiteral("České řazení (COLLATE %1) lze přidat jen otevřenému připojení SQLite.")
                    .arg(QLatin1String(czechCollationName));
        return false;
    }
    auto collator = std::make_unique<QCollator>(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    collator->setNumericMode(false);
    collator->setCaseSensitivity(Qt::CaseSensitive);
    collator->setIgnorePunctuation(false);
    const int result = sqlite3_create_collation_v2(handle, czechCollationName, SQLITE_UTF16, collator.get(),
                                                   compareCzech, destroyCollator);
    // On success the connection owns the collator and frees it when it closes;
    // on failure SQLite does not call destroyCollator, so it stays ours.
    if (result != SQLITE_OK) {
        error = QStringLiteral("SQLite odmítl přidat české řazení (COLLATE %1): %2")
                    .arg(QLatin1String(czechCollationName), QString::fromUtf8(sqlite3_errstr(result)));
        return false;
    }
    collator.release();
    return true;
}

} // namespace sestava::data
