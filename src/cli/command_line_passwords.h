#pragma once
// Connection passwords for batch runs: a -p value naming the connection's
// passwordVariable wins, else the environment variable of that name.
// Nothing is prompted for, logged or kept beyond the run.

#include "cli/parameters.h"
#include "data/data_environment.h"

namespace sestava::cli {

class CommandLinePasswords : public data::PasswordProvider {
public:
    explicit CommandLinePasswords(NamedValues fromParameters);
    std::optional<QString> password(const Connection& connection) override;

private:
    NamedValues m_fromParameters;
};

} // namespace sestava::cli
