/*
 * Maps the kind of a failed request to a code word and an HTTP status. The two switches list the
 * kinds without a default, so a compiler that checks enum switches can point out a new kind that
 * was added to one and not to the other. The message plays no part in either result.
 */
#include "ServiceError.h"

namespace xumexam {

QString ServiceError::code() const
{
    switch (kind) {
    case Kind::Malformed:
        return QStringLiteral("malformed");
    case Kind::UnknownProvider:
        return QStringLiteral("unknown-provider");
    case Kind::UnknownMethod:
        return QStringLiteral("unknown-method");
    case Kind::Refused:
        return QStringLiteral("refused");
    case Kind::BadParameter:
        return QStringLiteral("bad-parameter");
    case Kind::TooLarge:
        return QStringLiteral("too-large");
    case Kind::Encoded:
        return QStringLiteral("unsupported-encoding");
    case Kind::TooManyConnections:
        return QStringLiteral("too-many-connections");
    case Kind::Busy:
        return QStringLiteral("busy");
    case Kind::Database:
        return QStringLiteral("database");
    case Kind::NotFound:
        return QStringLiteral("not-found");
    case Kind::Internal:
        return QStringLiteral("internal");
    case Kind::Forbidden:
        return QStringLiteral("forbidden");
    case Kind::TooManyGuesses:
        return QStringLiteral("too-many-guesses");
    }
    // Reached only by a value outside the enumeration, since the cases above cover its fourteen
    // kinds.
    return QString();
}

int ServiceError::httpStatus() const
{
    switch (kind) {
    case Kind::Malformed:
    case Kind::Refused:
    case Kind::BadParameter:
        return 400;
    case Kind::UnknownProvider:
    case Kind::UnknownMethod:
    case Kind::NotFound:
        return 404;
    case Kind::Forbidden:
        return 403;
    case Kind::TooLarge:
        return 413;
    case Kind::Encoded:
        return 415;
    // Limits on one client's address or guesses share this status, while a full server answers 503
    // below.
    case Kind::TooManyConnections:
    case Kind::TooManyGuesses:
        return 429;
    case Kind::Busy:
        return 503;
    case Kind::Database:
    case Kind::Internal:
        return 500;
    }
    return 500;
}

} // namespace xumexam
