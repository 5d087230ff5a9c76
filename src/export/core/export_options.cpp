/*
 * Turns loosely typed export options into a complete, checked set for one format. Command-line
 * texts first pass through parseOptionTexts(), which only splits them and finds the setting.
 * resolveOptions() then lays the given values over the defaults and has convert() check each
 * against its setting. The type of the default value steers both the conversion and the help text,
 * and results are stored under the declared spelling of the name.
 */
#include "export/core/export_options.h"

#include <algorithm>
#include <cmath>

namespace sestava::exporting {

using namespace Qt::StringLiterals;

namespace {

// Gives the first match or nullptr; the pointer goes into the caller's vector and holds only while
// that stays unchanged.
const ExportOption* findSetting(const std::vector<ExportOption>& settings, const QString& name)
{
    for (const ExportOption& setting : settings)
        if (setting.name.compare(name, Qt::CaseInsensitive) == 0)
            return &setting;
    return nullptr;
}

QString typeName(const ExportOption& setting)
{
    if (!setting.choices.isEmpty())
        return setting.multiple ? setting.choices.join(u',') + u" (libovolný výběr)"_s : setting.choices.join(u'|');
    switch (setting.defaultValue.typeId()) {
    case QMetaType::Bool:
        return u"true|false"_s;
    case QMetaType::Int:
        return u"celé číslo"_s;
    case QMetaType::Double:
        return u"číslo"_s;
    default:
        return u"text"_s;
    }
}

bool hasRange(const ExportOption& setting)
{
    // The defaults 1 and 0 fail this test, so such a setting has no limits; equal limits are a
    // range of one value.
    return setting.minimum <= setting.maximum;
}

QString rangeText(const ExportOption& setting)
{
    return u"%1 až %2"_s.arg(setting.minimum).arg(setting.maximum);
}

// Converts `value` to the setting's type; false with a Czech message.
bool convert(const ExportOption& setting, const QVariant& value, QVariant* out, QString* error)
{
    // Numbers, truth values and choices are read from the trimmed text; free text at the end goes
    // out with its spaces.
    const QString text = value.toString().trimmed();
    const auto fail = [&](const QString& what) {
        *error = u"Nastavení %1: %2"_s.arg(setting.name, what);
        return false;
    };
    // Choices are looked at below the switch, so they apply only to a setting whose default is not
    // a bool, int or double.
    switch (setting.defaultValue.typeId()) {
    case QMetaType::Bool: {
        if (value.typeId() == QMetaType::Bool) {
            *out = value;
            return true;
        }
        // Anything but a real bool is compared as text: the number 1 and "Ano" both give true,
        // while 2 or an empty text is an error.
        static const QStringList yes{u"true"_s, u"1"_s, u"ano"_s, u"yes"_s};
        static const QStringList no{u"false"_s, u"0"_s, u"ne"_s, u"no"_s};
        if (yes.contains(text, Qt::CaseInsensitive))
            *out = true;
        else if (no.contains(text, Qt::CaseInsensitive))
            *out = false;
        else
            return fail(u"„%1“ není true ani false."_s.arg(text));
        return true;
    }
    case QMetaType::Int: {
        bool ok = false;
        // ok stays false for a value that already is an int, so the check below asks for the type
        // again. "300dpi", "2.5" and a number too big for int all fail.
        const int number = value.typeId() == QMetaType::Int ? value.toInt() : text.toInt(&ok);
        if (value.typeId() != QMetaType::Int && !ok)
            return fail(u"„%1“ není celé číslo."_s.arg(text));
        if (hasRange(setting) && (number < setting.minimum || number > setting.maximum))
            return fail(u"%1 je mimo rozsah %2."_s.arg(number).arg(rangeText(setting)));
        *out = number;
        return true;
    }
    case QMetaType::Double: {
        bool ok = true;
        double number = 0;
        // A comma in text is the decimal point, never a thousands separator: "1,5" is 1.5 and
        // "1,000" is 1. replace() works in place, hence the copy.
        if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Int)
            number = value.toDouble();
        else
            number = QString(text).replace(u',', u'.').toDouble(&ok);
        if (!ok || !std::isfinite(number))
            return fail(u"„%1“ není číslo."_s.arg(text));
        if (hasRange(setting) && (number < setting.minimum || number > setting.maximum))
            return fail(u"%1 je mimo rozsah %2."_s.arg(number).arg(rangeText(setting)));
        *out = number;
        return true;
    }
    default:
        break;
    }
    // The selection is rewritten in the declared spelling, in the order given and without repeats:
    // "Copy, print,copy" becomes "copy,print". Empty text gives an empty selection, but a part of
    // spaces alone is looked up as an empty name.
    if (!setting.choices.isEmpty() && setting.multiple) {
        QStringList picked;
        for (const QString& part : text.split(u',', Qt::SkipEmptyParts)) {
            const QString wanted = part.trimmed();
            const auto match = std::find_if(setting.choices.begin(), setting.choices.end(), [&](const QString& c) {
                return c.compare(wanted, Qt::CaseInsensitive) == 0;
            });
            if (match == setting.choices.end())
                return fail(u"„%1“ není žádná z hodnot %2."_s.arg(wanted, setting.choices.join(u", "_s)));
            if (!picked.contains(*match))
                picked << *match;
        }
        *out = picked.join(u',');
        return true;
    }
    if (!setting.choices.isEmpty()) {
        for (const QString& choice : setting.choices)
            if (choice.compare(text, Qt::CaseInsensitive) == 0) {
                *out = choice;
                return true;
            }
        return fail(u"„%1“ není jedna z hodnot %2."_s.arg(text, setting.choices.join(u", "_s)));
    }
    *out = value.toString();
    return true;
}

} // namespace

bool resolveOptions(const std::vector<ExportOption>& settings, const ExportOptions& given, ExportOptions* resolved,
                    QString* error)
{
    // Built aside so that *resolved stays untouched on failure. Defaults go in as they are,
    // without passing convert().
    ExportOptions result;
    for (const ExportOption& setting : settings)
        result.insert(setting.name, setting.defaultValue);
    // The map runs in key order, so of two keys that differ only in case the later wins:
    // "resolution" overrides "Resolution".
    for (auto it = given.begin(); it != given.end(); ++it) {
        const ExportOption* setting = findSetting(settings, it.key());
        if (!setting) {
            *error = u"Neznámé nastavení „%1“."_s.arg(it.key());
            return false;
        }
        QVariant value;
        if (!convert(*setting, it.value(), &value, error))
            return false;
        result.insert(setting->name, value);
    }
    *resolved = std::move(result);
    return true;
}

bool parseOptionTexts(const std::vector<ExportOption>& settings, const QStringList& texts, ExportOptions* given,
                      QString* error)
{
    for (const QString& text : texts) {
        // The first = splits, so "Title=a=b" gives the value "a=b". A missing = gives -1 and a
        // leading one 0; both are refused.
        const qsizetype equals = text.indexOf(u'=');
        if (equals <= 0) {
            *error = u"Nastavení „%1“ chce tvar JMÉNO=HODNOTA."_s.arg(text);
            return false;
        }
        const QString name = text.left(equals).trimmed();
        const ExportOption* setting = findSetting(settings, name);
        if (!setting) {
            QStringList names;
            for (const ExportOption& s : settings)
                names << s.name;
            *error = names.isEmpty() ? u"Neznámé nastavení „%1“: tento formát žádná nastavení nemá."_s.arg(name)
                                     : u"Neznámé nastavení „%1“; formát zná: %2."_s.arg(name, names.join(u", "_s));
            return false;
        }
        // The value stays raw text until resolveOptions() converts it. A setting given twice keeps
        // the later text; after an error, the ones already read stay in *given.
        given->insert(setting->name, text.mid(equals + 1));
    }
    return true;
}

QString describeOptions(const std::vector<ExportOption>& settings)
{
    QString text;
    for (const ExportOption& setting : settings) {
        QString shownDefault = setting.defaultValue.typeId() == QMetaType::Bool
                                   ? (setting.defaultValue.toBool() ? u"true"_s : u"false"_s)
                                   : setting.defaultValue.toString();
        if (shownDefault.isEmpty())
            shownDefault = u"(prázdné)"_s;
        text += u"  %1=%2\n      %3 Výchozí: %4.\n"_s.arg(setting.name, typeName(setting), setting.label,
                                                             shownDefault);
        // Both lists are read with the same index, so labels of a different count are left out.
        if (!setting.choiceLabels.isEmpty() && setting.choiceLabels.size() == setting.choices.size())
            for (qsizetype i = 0; i < setting.choices.size(); ++i)
                text += u"      %1: %2\n"_s.arg(setting.choices[i], setting.choiceLabels[i]);
    }
    return text;
}

} // namespace sestava::exporting
