#pragma once

#include "CurrentInstance.h"

namespace xumexam {

// Installs an instance for as long as it lives; the one installed before comes back afterwards.
// Declare it after the instance it installs, so it ends first.
template <class T> class CurrentScope
{
public:
    explicit CurrentScope(T *instance) : m_previous(CurrentInstance<T>::install(instance)) {}
    ~CurrentScope() { CurrentInstance<T>::install(m_previous); }
    CurrentScope(const CurrentScope &) = delete;
    CurrentScope &operator=(const CurrentScope &) = delete;

private:
    T *m_previous;
};

} // namespace xumexam
