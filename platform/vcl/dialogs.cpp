/*
 * Shows the file, print and message dialogs and hands the user's choice back to the caller. Both
 * Execute methods fill a request and pass it to vcl::RunDialog with a lambda that runs the Qt
 * dialog; what follows works from the returned answer alone, so a scripted answer is treated like
 * a user's. The open, save and picture dialogs share one Execute, steered by the save_ and kind_
 * their constructors set. The message functions go through Application->MessageBox instead.
 */
#include "platform/vcl/dialogs.h"

#include <QFileDialog>
#include <QHeaderView>
#include <QPrintDialog>
#include <QRegularExpression>
#include <QScreen>
#include <QTreeView>

#include "platform/vcl/forms.h"
#include "platform/vcl/printers.h"
#include "platform/vcl/qt_glue.h"
#include "platform/vcl/seam.h"

namespace {

struct FilterEntry {
    AnsiString text;
    AnsiString patterns;  // "*.a;*.b"
};

// Reads the filter as pairs of text and patterns: "A|*.a|B|*.b;*.c" gives two entries, the second
// with both patterns. A last text with no bar after it is dropped, and an empty filter gives no
// entries.
std::vector<FilterEntry> ParseFilter(const AnsiString& filter)
{
    std::vector<FilterEntry> out;
    std::string f = filter.str();
    std::size_t pos = 0;
    while (pos < f.size()) {
        std::size_t bar = f.find('|', pos);
        if (bar == std::string::npos)
            break;
        std::size_t next = f.find('|', bar + 1);
        std::string pats = f.substr(bar + 1, next == std::string::npos ? std::string::npos : next - bar - 1);
        out.push_back({AnsiString(f.substr(pos, bar - pos)), AnsiString(pats)});
        if (next == std::string::npos)
            break;
        pos = next + 1;
    }
    return out;
}

// "*.GRE" as a pattern that also takes "*.gre": the file system here tells case apart.
QString CaseBlind(const QString& pattern)
{
    QString out;
    for (QChar c : pattern) {
        // Only letters with two cases are bracketed, so "*.GRE" becomes "*.[gG][rR][eE]" while the
        // star and the dot stay as they are.
        if (c.isLetter() && c.toLower() != c.toUpper())
            out += QString("[%1%2]").arg(c.toLower()).arg(c.toUpper());
        else
            out += c;
    }
    return out;
}

// "Bitmaps (*.bmp)|*.bmp" becomes "Bitmaps [*.bmp] (*.[bB][mM][pP])". Entries keep their order,
// which FilterIndex relies on.
QString QtFilter(const AnsiString& filter)
{
    QStringList parts;
    for (const FilterEntry& e : ParseFilter(filter)) {
        QStringList pats;
        for (const QString& p : QStr(e.patterns).split(';', Qt::SkipEmptyParts))
            pats << CaseBlind(p.trimmed());
        QString text = QStr(e.text);
        text.replace('(', '[').replace(')', ']');  // Qt reads the patterns from the parentheses
        parts << QString("%1 (%2)").arg(text, pats.join(' '));
    }
    return parts.join(";;");
}

// Room for a file's size, type and date as Qt writes them, and for the name;
// the defaults cut them ("16,...KiB").
void SizeColumns(QFileDialog& d)
{
    // Found by the object name Qt gives it inside its own dialog; if it is not there, the sizes
    // stay as they were.
    auto* view = d.findChild<QTreeView*>("treeView");
    if (!view)
        return;
    const QFontMetrics fm(view->font());
    const int pad = 3 * fm.averageCharWidth() + 8;
    QHeaderView* h = view->header();
    // The name column is to take the spare width, so the last one must not stretch too.
    h->setStretchLastSection(false);
    h->resizeSection(1, fm.horizontalAdvance("1.023,99 KiB") + pad);
    h->resizeSection(2, fm.horizontalAdvance("documento de texto sencillo") + pad);
    h->resizeSection(3, fm.horizontalAdvance("30 Sep 2027 00:00:00") + pad);
    h->setSectionResizeMode(0, QHeaderView::Stretch);
    QSize size(820, 520);
    // With 800 by 600 available the limit is 720 by 540, and the dialog opens at 720 by 520.
    if (QScreen* s = d.screen())
        size = size.boundedTo(s->availableGeometry().size() * 9 / 10);
    d.resize(size);
}

} // namespace

bool FilterMatches(const AnsiString& pattern, const std::string& fileName)
{
    QString name = QPath(fileName);
    for (const QString& p : QStr(pattern).split(';', Qt::SkipEmptyParts)) {
        // The expression is anchored to the whole name and a star does not cross a slash, so the
        // name should come without its directory. An empty pattern list matches nothing.
        QRegularExpression re(QRegularExpression::wildcardToRegularExpression(p.trimmed()),
                              QRegularExpression::CaseInsensitiveOption);
        if (re.match(name).hasMatch())
            return true;
    }
    return false;
}

TOpenDialog::TOpenDialog(TComponent* AOwner) : TComponent(AOwner) {}

TSaveDialog::TSaveDialog(TComponent* AOwner) : TOpenDialog(AOwner)
{
    save_ = true;
    kind_ = int(vcl::DialogKind::SaveFile);
}

TOpenPictureDialog::TOpenPictureDialog(TComponent* AOwner) : TOpenDialog(AOwner)
{
    kind_ = int(vcl::DialogKind::OpenPicture);
    // Only a preset: a caller may assign another Filter before Execute.
    Filter = "Bitmaps (*.bmp)|*.bmp|Todos (*.*)|*.*";
}

// The chosen name, with the default extension when it has none. No overwrite
// question: the program asks itself.
bool TOpenDialog::Execute()
{
    vcl::DialogRequest r;
    r.Kind = vcl::DialogKind(kind_);
    r.Caption = Title;
    r.Filter = Filter;
    r.DefaultExt = DefaultExt;
    r.InitialDir = InitialDir;
    r.FileName = FileName;
    vcl::DialogAnswer a = vcl::RunDialog(r, [&] {
        QFileDialog d;
        // Without a title of the caller's, Qt's own says what the dialog does
        // ("Abrir", "Guardar como").
        if (!AnsiString(Title).IsEmpty())
            d.setWindowTitle(QStr(Title));
        d.setAcceptMode(save_ ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        d.setFileMode(save_ ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        d.setOption(QFileDialog::DontConfirmOverwrite, true);
        // SizeColumns needs Qt's own dialog, since a native one has no tree view to adjust.
        d.setOption(QFileDialog::DontUseNativeDialog, true);
        // The user reads the filter's own text, not the case-blind patterns made of it.
        d.setOption(QFileDialog::HideNameFilterDetails, true);
        if (!AnsiString(Filter).IsEmpty())
            d.setNameFilter(QtFilter(Filter));
        QStringList filters = d.nameFilters();
        // FilterIndex counts from 1 and the list from 0; an index out of range leaves the dialog's
        // first choice standing.
        if (FilterIndex >= 1 && FilterIndex <= filters.size())
            d.selectNameFilter(filters[FilterIndex - 1]);
        std::string dir = InitialDir;
        std::string name = FileName;
        if (!dir.empty())
            d.setDirectory(QPath(dir));
        // Comes after the directory because a full path in FileName moves the dialog to its own
        // folder, which then wins over InitialDir.
        if (!name.empty())
            d.selectFile(QPath(name));
        SizeColumns(d);
        vcl::OwnDialog(&d);
        vcl::DialogAnswer out;
        if (d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty()) {
            out.Result = 1;
            out.FileName = PathStr(d.selectedFiles().first());
        }
        return out;
    });
    // After a cancel, FileName keeps its earlier value.
    if (!a.Result)
        return false;
    std::string chosen = a.FileName;
    std::string ext = AnsiString(DefaultExt).str();
    // DefaultExt is written without its dot: "report" with "txt" is saved as "report.txt", while
    // "report.dat" stays.
    if (save_ && !ext.empty() && ExtractFileExt(chosen).empty())
        chosen += "." + ext;
    FileName = chosen;
    return true;
}

TPrintDialog::TPrintDialog(TComponent* AOwner) : TComponent(AOwner) {}

bool TPrintDialog::Execute()
{
    vcl::DialogRequest r;
    r.Kind = vcl::DialogKind::Print;
    vcl::DialogAnswer a = vcl::RunDialog(r, [&] {
        // The dialog works directly on the shared printer object, so accepted settings are already
        // in place for the next print job.
        QPrintDialog d(Printer()->QtPrinter());
        vcl::OwnDialog(&d);
        return vcl::DialogAnswer{d.exec() == QDialog::Accepted ? 1 : 0, {}};
    });
    // The lambda leaves the name empty; one comes only from an answer given in the dialog's place,
    // and sends the output to that file.
    if (a.Result && !a.FileName.empty())
        Printer()->SetOutputFile(a.FileName);
    return a.Result != 0;
}

void ShowMessage(const AnsiString& Msg)
{
    Application->MessageBox(Msg, Application->Title, MB_OK);
}

int MessageDlg(const AnsiString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int)
{
    int flags = MB_OK;
    // Yes with No is tested first and so wins over OK with Cancel. A set holding neither pair
    // shows OK alone.
    if (Buttons.Contains(mbYes) && Buttons.Contains(mbNo))
        flags = Buttons.Contains(mbCancel) ? MB_YESNOCANCEL : MB_YESNO;
    else if (Buttons.Contains(mbOK) && Buttons.Contains(mbCancel))
        flags = MB_OKCANCEL;
    AnsiString caption;
    switch (DlgType) {
    case mtWarning: flags |= MB_ICONWARNING; caption = "Advertencia"; break;
    case mtError: flags |= MB_ICONERROR; caption = "Error"; break;
    // The escape is the CP1252 byte for the accented o; it ends there because n is not a hex
    // digit.
    case mtInformation: flags |= MB_ICONINFORMATION; caption = "Informaci\xF3n"; break;
    case mtConfirmation: flags |= MB_ICONQUESTION; caption = "Confirmar"; break;
    default: caption = Application->Title; break;
    }
    switch (Application->MessageBox(Msg, caption, flags)) {
    case IDYES: return mrYes;
    case IDNO: return mrNo;
    case IDCANCEL: return mrCancel;
    default: return mrOk;
    }
}
