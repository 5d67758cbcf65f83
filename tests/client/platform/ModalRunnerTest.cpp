/*
 * Checks that ShowModal() shows a form and returns its result, either through a ModalInterceptor
 * in scope or through the form's own event loop. With an interceptor, the callback gets the
 * visible form and plays the user, so nothing blocks the test. Without one, a timer queued
 * beforehand has to close the form.
 */
#include "dialogs/ModalRunner.h"
#include "dialogs/ModalInterceptor.h"

#include <gtest/gtest.h>
#include <QDialog>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

using namespace xumexam;

namespace {

// A form that takes a line of text, as the program's small modal forms do.
class NameForm : public QDialog
{
public:
    NameForm()
    {
        auto *layout = new QVBoxLayout(this);
        m_name = new QLineEdit(this);
        layout->addWidget(m_name);
    }
    QLineEdit *name() const { return m_name; }

    int shows = 0;

protected:
    void showEvent(QShowEvent *event) override
    {
        ++shows;
        QDialog::showEvent(event);
    }

private:
    QLineEdit *m_name = nullptr;
};

TEST(ModalRunnerTest, AnInterceptorDrivesTheShownFormInsteadOfBlocking)
{
    NameForm form;
    int intercepted = 0;
    const ModalInterceptor interceptor([&](QDialog &shown) {
        ++intercepted;
        EXPECT_EQ(&shown, &form);
        EXPECT_TRUE(shown.isVisible());
        form.name()->setText(QStringLiteral("s1001"));
        shown.accept();
    });

    EXPECT_EQ(ShowModal(form), QDialog::Accepted);
    EXPECT_EQ(intercepted, 1);
    EXPECT_EQ(form.shows, 1);
    EXPECT_EQ(form.name()->text(), QStringLiteral("s1001"));
    EXPECT_FALSE(form.isVisible());
}

TEST(ModalRunnerTest, AFormTheInterceptorLeavesOpenClosesAsCancelled)
{
    NameForm form;
    const ModalInterceptor interceptor([](QDialog &) {});
    // The empty callback neither accepts nor rejects, so the result and the hidden form both come
    // from ShowModal() itself.
    EXPECT_EQ(ShowModal(form), QDialog::Rejected);
    EXPECT_FALSE(form.isVisible());
}

TEST(ModalRunnerTest, WithoutAnInterceptorTheFormRunsItsOwnEventLoop)
{
    {
        const ModalInterceptor interceptor(
            [](QDialog &) { ADD_FAILURE() << "the interceptor outlived its scope"; });
    }
    NameForm form;
    // Queued before ShowModal() because that call blocks; the zero timer fires inside the form's
    // loop and ends it. The test never makes the form modal, so isModal() reflects how it was run.
    QTimer::singleShot(0, &form, [&form] {
        EXPECT_TRUE(form.isModal());
        form.accept();
    });
    EXPECT_EQ(ShowModal(form), QDialog::Accepted);
}

} // namespace
