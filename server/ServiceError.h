#pragma once

#include <QString>

namespace xumexam {

// What went wrong with a request, as a value; turned into a wire error reply in one place.
struct ServiceError
{
    enum class Kind
    {
        Malformed, // the body cannot be read
        UnknownProvider,
        UnknownMethod,
        Refused,        // a statement the provider does not run
        BadParameter,   // missing or unusable parameter or argument
        TooLarge,       // body over the request size limit
        Database,       // the database failed
        NotFound,       // no such call
        Internal,       // the server failed while handling the request
        Forbidden,      // not a statement of this session: unregistered, another role's or another user's
        TooManyGuesses, // a password, identity or proctor guess after repeated misses, before its wait is
                        // over

        // Refused by the HTTP front before the handler sees the request:
        Encoded,            // a compressed or otherwise encoded body; the server decodes none
        TooManyConnections, // the client's address holds as many connections as it may
        Busy                // the server holds as many connections as it takes
    };

    Kind kind = Kind::Database;
    QString message;

    static ServiceError make(Kind kind, const QString &message) { return ServiceError{kind, message}; }
    QString code() const;
    int httpStatus() const;
};

} // namespace xumexam
