#pragma once

#include "FieldDef.h"

#include <memory>
#include <QVariant>
#include <QVector>

namespace xumexam {

// A filter expression over a data set's fields, parsed once and tested against each row:
// comparisons (=, <>, <, >, <=, >=, [NOT] LIKE with % and _, IS [NOT] NULL) of fields, [fields],
// numbers and quoted text (a quote doubled inside), joined by AND and OR, with NOT and parentheses.
class DataSetFilter
{
public:
    DataSetFilter();
    ~DataSetFilter();
    DataSetFilter(DataSetFilter &&) noexcept;
    DataSetFilter &operator=(DataSetFilter &&) noexcept;

    // An empty expression lets every row through. False with a message on anything else it
    // cannot read; the filter is then unchanged.
    bool parse(const QString &expression, const QVector<FieldDef> &fields, QString *error);
    bool isEmpty() const { return !m_root; }
    // values: one per field, in the order of the fields given to parse.
    bool matches(const QVector<QVariant> &values) const;

    // Orders two values: null first; numbers by value, also against text that reads as a
    // number; date-times by time, also against text that reads as one; everything else as text.
    static int compareValues(const QVariant &a, const QVariant &b,
                             Qt::CaseSensitivity cs = Qt::CaseSensitive);

private:
    struct Node;
    class Parser;
    std::unique_ptr<Node> m_root;
};

} // namespace xumexam
