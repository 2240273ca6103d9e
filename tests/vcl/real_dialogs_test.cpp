// The real standard dialogs, run headless: in the user's language (here a
// Spanish user's, whatever locale the tests run under), and a message above
// the program's other windows.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QTimer>
#include <QWindow>
#include <functional>

#include "platform/vcl/dialogs.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/seam.h"
#include "tests/support/test_support.h"

namespace {

// Runs act on the modal dialog once it is up (and, when asked, active: on a
// loaded machine activation can come a pass or two after showing); gives up
// after a few seconds.
void WhenModal(std::function<void(QDialog*)> act, bool active = false)
{
    auto* timer = new QTimer(qApp);
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, tries, act, active] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (d && d->isVisible() && (!active || d->isActiveWindow() || *tries > 200)) {
            timer->deleteLater();
            timer->stop();
            act(d);
        } else if (++*tries > 250) {
            timer->deleteLater();
            timer->stop();
        }
    });
    timer->start(20);
}

QStringList ButtonTexts(QWidget* w)
{
    QStringList texts;
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
        if (b->isVisible() && !b->text().isEmpty())
            texts << b->text();
    return texts;
}

class RealDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A handler that declines lets the real dialog run, headless as it is.
        previous_ = vcl::SetDialogHandler([](const vcl::DialogRequest&, vcl::DialogAnswer&) { return false; });
        locale_ = QLocale();
    }
    void TearDown() override
    {
        vcl::SetDialogHandler(std::move(previous_));
        QLocale::setDefault(locale_);
    }
    // A Spanish user's desktop, before the program loads its translations (as
    // vcl::Init does at start-up). Each test runs in a process of its own.
    static bool Spanish()
    {
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
        return vcl::LoadTranslations();
    }
    vcl::DialogHandler previous_;
    QLocale locale_;
};

TEST_F(RealDialogs, AMessageBoxAnswersSiOrNo)
{
    KVR_NEEDS_TOOL(Spanish(), "Qt's Spanish translations (qt6-translations-l10n)");
    QStringList seen, labels;
    WhenModal([&](QDialog* d) {
        seen = ButtonTexts(d);
        for (QLabel* l : d->findChildren<QLabel*>())
            if (l->isVisible() && !l->text().isEmpty())
                labels << l->text();
        for (QAbstractButton* b : d->findChildren<QAbstractButton*>())
            if (b->text().remove('&') == "No")
                b->click();
    });
    // "\xBF" "Est": one escape would swallow the hex letters after it.
    const int r = Application->MessageBox("\xBF" "Est\xE1 seguro de que desea cerrar la ventana?", "Aviso",
                                          MB_YESNO | MB_ICONWARNING);
    EXPECT_EQ(r, IDNO);
    EXPECT_TRUE(labels.contains(QString::fromUtf16(u"\u00bfEst\u00e1 seguro de que desea cerrar la ventana?")))
        << labels.join(", ").toStdString();
    seen.replaceInStrings("&", "");
    seen.sort();
    EXPECT_EQ(seen, (QStringList{"No", QString::fromUtf16(u"S\u00ed")}));
}

TEST_F(RealDialogs, TheFileDialogIsInSpanish)
{
    KVR_NEEDS_TOOL(Spanish(), "Qt's Spanish translations (qt6-translations-l10n)");
    kvrtest::TempDir dir;
    QStringList buttons, labels, types;
    WhenModal([&](QDialog* d) {
        buttons = ButtonTexts(d);
        if (auto* f = qobject_cast<QFileDialog*>(d))
            if (auto* combo = f->findChild<QComboBox*>("fileTypeCombo"))
                for (int i = 0; i < combo->count(); ++i)
                    types << combo->itemText(i);
        for (QLabel* l : d->findChildren<QLabel*>())
            if (l->isVisible() && !l->text().isEmpty())
                labels << l->text();
        d->reject();
    });
    TSaveDialog save(nullptr);
    save.Filter = "Documento Word (*.docx)|*.DOCX";
    save.InitialDir = dir.path().string();
    EXPECT_FALSE(save.Execute());
    buttons.replaceInStrings("&", "");
    labels.replaceInStrings("&", "");
    EXPECT_TRUE(buttons.contains("Guardar")) << buttons.join(", ").toStdString();
    EXPECT_TRUE(buttons.contains("Cancelar")) << buttons.join(", ").toStdString();
    EXPECT_FALSE(buttons.contains("Save") || buttons.contains("Cancel")) << buttons.join(", ").toStdString();
    EXPECT_TRUE(labels.contains("Nombre de fichero:")) << labels.join(", ").toStdString();
    // The filter as the program wrote it, without the case-blind patterns behind it.
    EXPECT_EQ(types, QStringList{"Documento Word [*.docx]"});
    EXPECT_FALSE(labels.contains("Look in:") || labels.contains("File name:")) << labels.join(", ").toStdString();
    // The type column of a folder, which Qt's own Spanish leaves in English.
    EXPECT_EQ(QFileIconProvider().type(QFileInfo(QString::fromStdString(dir.path().string()))).toStdString(), "Carpeta");
}

TEST_F(RealDialogs, AMessageComesAboveAWaitWindow)
{
    TForm espera(nullptr);
    espera.Caption = "Conectando con el medidor";
    espera.BorderStyle = bsSingle;
    espera.BorderIcons = TBorderIcons{};
    espera.FormStyle = fsStayOnTop;
    espera.Position = poScreenCenter;
    espera.Show();
    Application->ProcessMessages();
    bool onTop = false, active = false;
    WhenModal([&](QDialog* d) {
        onTop = d->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        active = d->isActiveWindow();
        d->reject();
    }, true);
    Application->MessageBox("Imposible realizar la conexi\xF3n", "Aviso", MB_OK | MB_ICONWARNING);
    EXPECT_TRUE(onTop) << "a message under a stay-on-top window cannot be seen";
    EXPECT_TRUE(active);
    espera.Hide();

    // With no such window the message is an ordinary one, with a close
    // button only.
    Qt::WindowFlags flags;
    WhenModal([&](QDialog* d) {
        flags = d->windowFlags();
        d->reject();
    });
    Application->MessageBox("Otro aviso", "Aviso", MB_OK);
    EXPECT_FALSE(flags.testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
}

// Without a title of the program's, the dialog says what it does, not the
// program's name; a title given stands.
TEST_F(RealDialogs, AFileDialogIsTitledByWhatItDoes)
{
    if (!Spanish())
        GTEST_SKIP() << "needs LANG=es_ES.UTF-8, as ctest sets";
    const struct {
        bool save;
        const char* title;
        QString expected;
    } cases[] = {{false, "", "Abrir"}, {true, "", "Guardar como"},
                 {true, "\xBF" "D\xF3nde desea guardar el fichero generado?",
                  QString::fromUtf16(u"\u00bfD\u00f3nde desea guardar el fichero generado?")}};
    for (const auto& c : cases) {
        QString title;
        WhenModal([&](QDialog* d) {
            title = d->windowTitle();
            d->reject();
        });
        TOpenDialog open(nullptr);
        TSaveDialog save(nullptr);
        TOpenDialog& dialog = c.save ? save : open;
        dialog.Title = c.title;
        dialog.Execute();
        EXPECT_EQ(title, c.expected);
    }
}

// A standard dialog belongs to the window that opened it: opened from a modal
// form kept on top, it is transient for that form and kept on top too, else it
// would open under it.
TEST_F(RealDialogs, AFileDialogBelongsToTheStayOnTopFormThatOpensIt)
{
    TForm datos(nullptr);
    datos.Caption = "Datos personales";
    datos.FormStyle = fsStayOnTop;
    datos.BorderStyle = bsSingle;
    QWindow* owner = nullptr;
    bool onTop = false;
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, timer, [&, timer] {
        if (QApplication::activeModalWidget() != datos.Widget())
            return;
        timer->stop();
        WhenModal([&](QDialog* d) {
            owner = d->windowHandle() ? d->windowHandle()->transientParent() : nullptr;
            onTop = d->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            d->reject();
        });
        TOpenPictureDialog chooser(nullptr);
        chooser.Execute();
        datos.ModalResult = mrCancel;
    });
    timer->start(20);
    datos.ShowModal();
    delete timer;
    EXPECT_EQ(owner, datos.Widget()->windowHandle());
    EXPECT_TRUE(onTop);
}

} // namespace
