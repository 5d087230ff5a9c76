/*
 * Passes row access on to functions the host supplies, once open() has found the required ones
 * present.
 */
#include "data/user_data_source.h"

namespace sestava::data {

UserDataSource::UserDataSource(QString name, QStringList fields, UserDataFunctions functions)
    : m_name(std::move(name))
    , m_fields(std::move(fields))
    , m_functions(std::move(functions))
{
}

bool UserDataSource::open(const ParameterValues&, Diagnostics& diagnostics)
{
    // rowCount is optional and not checked. The other calls rely on m_open to know that their
    // function is not empty.
    m_open = m_functions.first && m_functions.next && m_functions.value;
    if (!m_open)
        diagnostics.error(FaultKind::Data,
                          QStringLiteral("Program nabídl datovou sadu, ale nedodal funkce pro čtení jejích řádků "
                                         "(first, next, value). Jde o chybu programu."),
                          m_name);
    return m_open;
}

QVariant UserDataSource::value(int field) const
{
    // A closed source or an index outside the field list gives an invalid QVariant without calling
    // the host.
    if (!m_open || field < 0 || field >= m_fields.size())
        return {};
    return m_functions.value(field);
}

} // namespace sestava::data
