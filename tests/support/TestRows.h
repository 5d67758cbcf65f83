#pragma once

#include <initializer_list>
#include <QVariantMap>
#include <utility>

namespace xumexam::test {

// A row's values written inline: row({{"examid", 7}, {"isimage", 2}}).
inline QVariantMap row(std::initializer_list<std::pair<const char *, QVariant>> values)
{
    QVariantMap m;
    for (const auto &v : values)
        m.insert(QString::fromLatin1(v.first), v.second);
    return m;
}

} // namespace xumexam::test
