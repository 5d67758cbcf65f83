#include "dialogs/ModalRunner.h"

#include <QDialog>
#include <utility>

namespace xumexam {

namespace {

ModalRunner::Interceptor installedInterceptor;

} // namespace

int ModalRunner::showModal(QDialog &form)
{
    if (!installedInterceptor)
        return form.exec();
    // Shown as exec() shows it, so the form's show and activation handlers run as they would.
    form.setResult(QDialog::Rejected);
    form.show();
    installedInterceptor(form);
    if (form.isVisible())
        form.reject();
    return form.result();
}

ModalRunner::Interceptor ModalRunner::setInterceptor(Interceptor interceptor)
{
    return std::exchange(installedInterceptor, std::move(interceptor));
}

int ShowModal(QDialog &form)
{
    return ModalRunner::showModal(form);
}

} // namespace xumexam
