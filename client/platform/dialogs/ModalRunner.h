#pragma once

#include <functional>

class QDialog;

namespace xumexam {

// Runs forms modally. A test installs an interceptor (ModalInterceptor) that gets each form
// instead, shown but not blocking, and drives it; a form the interceptor leaves open is closed
// as cancelled. Forms run here must not delete themselves on close.
class ModalRunner
{
public:
    using Interceptor = std::function<void(QDialog &form)>;

    // The form's result once it has closed.
    static int showModal(QDialog &form);
    // An empty interceptor lets forms block again. Returns the one installed before.
    static Interceptor setInterceptor(Interceptor interceptor);
};

// The system's name for running a form modally.
int ShowModal(QDialog &form);

} // namespace xumexam
