#pragma once

#include <QString>
#include <QStringList>

// The keyword search of the item banks: the statements the exam-setting page issues for one, two
// or three keywords, which the server knows as part of the statements it runs, and the patterns
// bound to them. Patterns match their text literally: "%" and "_" typed by the teacher are
// escaped with EscapeCharacter, which every statement names in its ESCAPE clause.
namespace BankKeywordSearch {

constexpr char EscapeCharacter = '!';
constexpr int RowLimit = 150;

// "Select top 150 * from <table> where ..." with :Q1 to :Q<keywords> in the question or one of
// the choices, joined by joiner1 and joiner2 ("And" or "Or"; anything else counts as "Or").
// Empty for a count other than 1 to 3.
QString statement(const QString &table, int keywords, const QString &joiner1 = {},
                  const QString &joiner2 = {});
// Every statement of the two banks ("Naexam", "Examitem").
QStringList all();

// "%" + text + "%" with the pattern characters of text escaped.
QString containing(const QString &text);
// text as a pattern that matches only itself (letter case aside, as LIKE compares).
QString exactly(const QString &text);

} // namespace BankKeywordSearch
