/*
 * Runs the picture viewer form on both backends, with picture rows that the fixture adds. The
 * tests steer the form through fields of the shared module: Showimgid picks the picture, ViewImage
 * says the library opened the form, and UserID with Examid decide what the library reads when the
 * form closes. Showimgid has to be set before FormActivate, which is where the picture is loaded.
 * Scripted dialogs take the place of message boxes, so a test can read what the form said.
 */
#include "UniSHowImg.h"
#include "AccessibleNameCheck.h"
#include "ClientModuleUnit1.h"
#include "dialogs/FormTestDialogs.h"
#include "dialogs/ModalInterceptor.h"
#include "PictureRows.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMouseEvent>

using namespace xumexam;
using namespace xumexam::test;

namespace {

class PictureViewerFormTest : public PictureFixture
{
protected:
    void SetUp() override
    {
        PictureFixture::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function alone, so it has to
        // be checked here before going on.
        if (IsSkipped() || HasFatalFailure())
            return;
        dialogs = std::make_unique<FormTestDialogs>();
    }

    void TearDown() override
    {
        // Released before the base teardown, the reverse of the order in SetUp.
        dialogs.reset();
        PictureFixture::TearDown();
    }

    static void doubleClick(QWidget *widget)
    {
        const QPointF at(10, 10);
        QMouseEvent event(QEvent::MouseButtonDblClick, at, widget->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        // sendEvent delivers at once, so the form has already reacted when this returns and the
        // caller can check it on its next line.
        QApplication::sendEvent(widget, &event);
    }

    std::unique_ptr<ScriptedDialogs> dialogs;
};

TEST_P(PictureViewerFormTest, ActivationShowsThePictureStretchedWithoutSavingIt)
{
    const int red = addPicture(Qt::red);
    module->Showimgid = red;
    TFShowImg form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("圖片檢視"));
    EXPECT_EQ(form.size(), QSize(570, 493));
    form.FormActivate();
    EXPECT_EQ(form.windowTitle(), QStringLiteral(" 圖片檢視: 圖 %1").arg(red));
    EXPECT_EQ(form.Image1->pixmap().toImage().pixelColor(0, 0), QColor(Qt::red));
    EXPECT_TRUE(form.Image1->hasScaledContents());
    EXPECT_EQ(QDir(environment->folder()).entryList({"*.bmp"}), QStringList());
    EXPECT_EQ(unnamedControls(form), QStringList());

    // No picture was added under this id. The red picture of the first activation must go, not
    // stay on show.
    module->Showimgid = 999999;
    form.FormActivate();
    EXPECT_TRUE(form.Image1->pixmap().isNull()) << "a missing picture shows nothing";
}

TEST_P(PictureViewerFormTest, ADoubleClickClosesItAndTheCallerStillOwnsIt)
{
    module->Showimgid = addPicture(Qt::blue);
    TFShowImg form;
    bool intercepted = false;
    ModalInterceptor interceptor([&](QDialog &shown) {
        // Comparing addresses proves that the dialog running modally is the caller's own form.
        intercepted = &shown == &form;
        doubleClick(form.Image1);
        EXPECT_FALSE(shown.isVisible()) << "closed by the double-click";
    });
    EXPECT_EQ(ShowModal(form), QDialog::Rejected);
    EXPECT_TRUE(intercepted);
    EXPECT_FALSE(form.isVisible());
    // The form lives on the stack, so deleting itself on close would destroy it twice.
    EXPECT_FALSE(form.testAttribute(Qt::WA_DeleteOnClose));
}

TEST_P(PictureViewerFormTest, ClosingAfterTheLibraryOpenedItReadsTheLibraryAgain)
{
    // Two of the four rows match both exam 7 and creator 5123. Blue has another exam and yellow
    // another creator, hence the count of 2 below.
    const int own = addPicture(Qt::red, 7, 5123);
    addPicture(Qt::green, 7, 5123);
    addPicture(Qt::blue, 8, 5123);
    addPicture(Qt::yellow, 7, 6000);
    // The leading zero must not keep the user from matching creator 5123.
    module->UserID = QStringLiteral("05123");
    module->Examid = 7;
    ClientDataSet &library = *module->CDSExamImage;

    // Without the library nothing is read.
    module->Showimgid = own;
    {
        TFShowImg form;
        form.show();
        form.FormActivate();
        form.close();
    }
    EXPECT_FALSE(library.isActive());

    module->ViewImage = true;
    TFShowImg form;
    form.show();
    form.FormActivate();
    form.close();
    EXPECT_FALSE(module->ViewImage);
    ASSERT_TRUE(library.isActive());
    EXPECT_EQ(library.commandText(),
              QStringLiteral("Select * from Examimage where (Creatorid = :Q1) and (Examid = :Q2)"));
    EXPECT_EQ(library.recordCount(), 2);

    // The library cannot be read: the form says why and still closes.
    module->ViewImage = true;
    TFShowImg unread;
    unread.show();
    // Stopped once the form is up, so that the read on closing is what fails.
    server->stop();
    unread.close();
    EXPECT_FALSE(unread.isVisible());
    ASSERT_EQ(dialogs->texts().size(), 1);
    EXPECT_TRUE(dialogs->texts().first().startsWith(QStringLiteral("資料無法從伺服器讀取")))
        << dialogs->texts().first().toStdString();
}

XUMEXAM_ON_BOTH_BACKENDS(PictureViewerFormTest);

} // namespace
