#pragma once

#include "dialogs/ModalRunner.h"

namespace xumexam {

// Hands every form run modally to a test's interceptor while it lives; the interceptor installed
// before comes back afterwards.
class ModalInterceptor
{
public:
    explicit ModalInterceptor(ModalRunner::Interceptor interceptor)
        : m_previous(ModalRunner::setInterceptor(std::move(interceptor)))
    {}
    ~ModalInterceptor() { ModalRunner::setInterceptor(std::move(m_previous)); }
    ModalInterceptor(const ModalInterceptor &) = delete;
    ModalInterceptor &operator=(const ModalInterceptor &) = delete;

private:
    ModalRunner::Interceptor m_previous;
};

} // namespace xumexam
