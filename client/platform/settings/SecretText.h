#pragma once

#include <QString>

class QDebug;

namespace xumexam {

// A password the program must hand on but never log or show: it does not turn into a QString by
// itself and has no debug output.
class SecretText
{
public:
    SecretText() = default;
    explicit SecretText(QString text) : m_text(std::move(text)) {}

    bool isEmpty() const { return m_text.isEmpty(); }
    // For the one place that needs the text itself, such as the mail login.
    const QString &reveal() const { return m_text; }

private:
    QString m_text;
};

QDebug operator<<(QDebug debug, const SecretText &secret) = delete;

} // namespace xumexam
