/*
 * Builds label, button, edit, memo, combo, check, radio and group controls on Qt widgets. A
 * constructor binds the properties to getters and setters, creates the Qt widget, hands it to
 * SetWidget and connects the signals it needs; accessors that reach the widget through Widget()
 * rely on that having happened. User actions come back as Qt signals and lead to Click or OnChange
 * inside TApplication::Guard. Flags such as inCode_ and reverting_, and QSignalBlocker, keep
 * changes made by code apart from the user's and stop handlers from re-entering themselves.
 */
#include "platform/vcl/stdctrls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

#include "platform/vcl/forms.h"
#include "platform/vcl/qt_glue.h"

namespace {
// Gives only the horizontal flag, with left for anything but right or center; TLabel adds the
// vertical one itself.
Qt::Alignment HAlign(TAlignment a)
{
    return a == taRightJustify ? Qt::AlignRight : a == taCenter ? Qt::AlignHCenter : Qt::AlignLeft;
}
} // namespace

// ---- TLabel -----------------------------------------------------------------

TLabel::TLabel(TComponent* AOwner)
    : TControl(AOwner),
      AutoSize([this] { return autoSize_; }, [this](const bool& v) { autoSize_ = v; Fit(); }),
      Alignment([this] { return alignment_; }, [this](const TAlignment& v) {
          // The Layout setter also ends here, by assigning Alignment again, so one place combines
          // both flags. Right-justified text with tlCenter gives AlignRight with AlignVCenter.
          alignment_ = v;
          static_cast<QLabel*>(Widget())->setAlignment(HAlign(v) | (layout_ == tlCenter ? Qt::AlignVCenter : layout_ == tlBottom ? Qt::AlignBottom : Qt::AlignTop));
      }),
      WordWrap([this] { return wordWrap_; }, [this](const bool& v) { wordWrap_ = v; static_cast<QLabel*>(Widget())->setWordWrap(v); Fit(); }),
      Layout([this] { return layout_; }, [this](const TTextLayout& v) { layout_ = v; Alignment = alignment_; })
{
    auto* l = new QLabel;
    // Plain text keeps a caption such as "<b>" from being read as markup.
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Without margins and indent the text area equals the widget, which the sizes worked out in
    // Fit depend on.
    l->setContentsMargins(0, 0, 0, 0);
    l->setIndent(0);
    width_ = 65;
    height_ = 13;
    SetWidget(l);
}

void TLabel::SetCaption(const AnsiString& s)
{
    // Stored before Fit is called, because Fit measures caption_ and not the widget's text.
    caption_ = s;
    static_cast<QLabel*>(Widget())->setText(QStr(s));
    Fit();
}

// An auto-sized label fits its text; a right-aligned one keeps its right edge.
void TLabel::Fit()
{
    if (!autoSize_)
        return;
    QFontMetrics fm(QtFont(*Font));
    QString t = QStr(caption_);
    int w, h;
    if (wordWrap_) {
        // Wrapped text keeps its width and only the height follows the text. The lower bound of 1
        // gives a label of width 0 a usable rectangle.
        QRect r = fm.boundingRect(QRect(0, 0, std::max(1, width_), 10000), Qt::TextWordWrap, t);
        w = width_;
        h = r.height();
    } else {
        // Takes the widest line, and the line height times the number of lines: two lines at
        // height 13 give 26. An empty caption still splits into one empty line, so it gets width 0
        // and the height of one line.
        w = 0;
        const QStringList lines = t.split('\n');
        for (const QString& line : lines)
            w = std::max(w, fm.horizontalAdvance(line));
        h = fm.height() * int(lines.size());
    }
    // The left edge moves to hold the anchor. With left 100 and width 65, a new width of 45 gives
    // left 120 for right-aligned text and 110 for centered text, which keeps its middle.
    int l = left_;
    if (alignment_ == taRightJustify)
        l = left_ + width_ - w;
    else if (alignment_ == taCenter)
        l = left_ + (width_ - w) / 2;
    SetBounds(l, top_, w, h);
}

void TLabel::ApplyFont()
{
    TControl::ApplyFont();
    // A new font changes the measured text size, so the label is fitted again.
    Fit();
}

void TLabel::ApplyColor()
{
    QWidget* w = Widget();
    if (!w)
        return;
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, QCol(color_));
    w->setPalette(pal);
    // The label paints a background only when it is neither transparent nor using its parent's
    // color; otherwise what lies beneath shows through.
    w->setAutoFillBackground(!transparent_ && !parentColor_);
}

void TLabel::SetEnabledState(bool on) { Widget()->setEnabled(on); }

// ---- TButton ------------------------------------------------------------------

TButton::TButton(TComponent* AOwner)
    : TWinControl(AOwner),
      ModalResult([this] { return modalResult_; }, [this](const TModalResult& v) { modalResult_ = v; }),
      Default([this] { return static_cast<QPushButton*>(Widget())->isDefault(); },
              [this](const bool& v) { static_cast<QPushButton*>(Widget())->setDefault(v); }),
      Cancel(false)
{
    auto* b = new QPushButton;
    // With auto-default on, Qt would make a button in a dialog the default one when it gets the
    // focus. Here the Default property decides.
    b->setAutoDefault(false);
    width_ = 75;
    height_ = 25;
    SetWidget(b);
    // The button is also the context object, so the connection ends with the widget.
    QObject::connect(b, &QPushButton::clicked, b, [this] { TApplication::Guard([this] { Click(); }); });
}

void TButton::SetCaption(const AnsiString& s)
{
    caption_ = s;
    static_cast<QPushButton*>(Widget())->setText(QStr(s));
}

// The form's ModalResult is set before OnClick runs.
void TButton::Click()
{
    // Since the form's result is set first, code run by TControl::Click can still replace it. With
    // mrNone, or without a parent form, nothing is set.
    if (modalResult_ != mrNone)
        if (TForm* f = ParentForm())
            f->ModalResult = modalResult_;
    TControl::Click();
}

// ---- TEdit --------------------------------------------------------------------

TEdit::TEdit(TComponent* AOwner)
    : TWinControl(AOwner),
      Text([this] { return AStr(static_cast<QLineEdit*>(Widget())->text()); },
           [this](const AnsiString& v) {
               // setText emits textChanged before it returns, so the flag is up exactly while the
               // handler below must let a long text pass. Text assigned by code counts as
               // unmodified.
               inCode_ = true;
               static_cast<QLineEdit*>(Widget())->setText(QStr(v));
               inCode_ = false;
               modified_ = false;
           }),
      MaxLength([this] { return maxLength_; }, [this](const int& v) { maxLength_ = std::max(0, v); }),
      Modified([this] { return modified_; }, [this](const bool& v) { modified_ = v; }),
      ReadOnly([this] { return static_cast<QLineEdit*>(Widget())->isReadOnly(); },
               [this](const bool& v) { static_cast<QLineEdit*>(Widget())->setReadOnly(v); }),
      SelStart([this] { return static_cast<QLineEdit*>(Widget())->cursorPosition(); },
               [this](const int& v) { static_cast<QLineEdit*>(Widget())->setCursorPosition(v); }),
      SelLength([this] { return int(static_cast<QLineEdit*>(Widget())->selectedText().size()); },
                [this](const int& v) { auto* e = static_cast<QLineEdit*>(Widget()); e->setSelection(e->cursorPosition(), v); }),
      Alignment([this] { return taLeftJustify; }, [this](const TAlignment& v) { static_cast<QLineEdit*>(Widget())->setAlignment(HAlign(v)); })
{
    auto* e = new QLineEdit;
    width_ = 121;
    height_ = 21;
    color_ = clWindow;
    SetWidget(e);
    // Holds the last accepted text, which the length check falls back to.
    lastText_ = new QString;
    // The user cannot type past MaxLength; what code sets stays whole.
    QObject::connect(e, &QLineEdit::textChanged, e, [this, e](const QString& t) {
        // Refuses a change only if the user made it, a limit above 0 is set, and the text grew; a
        // text that code made too long can thus still be shortened. With MaxLength 5 and "abcde",
        // typing one more letter gives 6 characters, so the old text returns and the cursor steps
        // back by 1. A paste that overflows is refused whole, not cut.
        if (!inCode_ && maxLength_ > 0 && t.size() > maxLength_ && t.size() > lastText_->size()) {
            int pos = e->cursorPosition() - int(t.size() - lastText_->size());
            // Blocked so that restoring the old text neither re-enters this handler nor raises
            // OnChange.
            QSignalBlocker b(e);
            e->setText(*lastText_);
            e->setCursorPosition(std::max(0, pos));
            return;
        }
        *lastText_ = t;
        // Runs for changes made by code too. The text is stored before this call because a handler
        // that assigns Text causes a nested call, whose newer text would otherwise be overwritten
        // by t.
        TApplication::Guard([this] { if (OnChange) OnChange(this); });
    });
    // Qt emits textEdited for the user's edits and not for setText, so text assigned by code does
    // not raise modified_.
    QObject::connect(e, &QLineEdit::textEdited, e, [this, e](const QString& t) {
        if (!inCode_ && e->text() == t)
            modified_ = true;
    });
}

TEdit::~TEdit() { delete lastText_; }

void TEdit::SelectAll() { static_cast<QLineEdit*>(Widget())->selectAll(); }

// ---- TMemo --------------------------------------------------------------------

// The memo's lines, read from and written to its text.
class TMemoLines : public TStrings {
public:
    // Keeps only the pointer and no lines. Count and Get split the whole text at each call, so a
    // loop over the lines costs a full split per step.
    explicit TMemoLines(TMemo* m) : m_(m) {}
    int Count() const override
    {
        std::vector<std::string> l = Split();
        return int(l.size());
    }
    AnsiString Get(int i) const override
    {
        std::vector<std::string> l = Split();
        if (i < 0 || i >= int(l.size()))
            ListIndexError(i);
        return AnsiString(l[std::size_t(i)]);
    }
    // A text holding line breaks becomes several lines.
    void Put(int i, const AnsiString& s) override
    {
        Parts p = Read();
        if (i < 0 || i >= int(p.lines.size()))
            ListIndexError(i);
        p.lines[std::size_t(i)] = Flat(s.str());
        Write(p);
    }
    void Insert(int i, const AnsiString& s) override
    {
        Parts p = Read();
        // An index equal to the count is allowed and appends.
        int n = int(p.lines.size());
        if (i < 0 || i > n)
            ListIndexError(i);
        // Appending depends on how the text ended. If "a", "b" has no closing break, adding "c"
        // leaves none either. If it had one, the result ends in a break too, and so does the first
        // line put into an empty memo.
        if (i == n && n > 0 && !p.trailingBreak) {
            // After a last line without a break the new line gets none either.
            p.lines.push_back(Flat(s.str()));
        } else {
            p.lines.insert(p.lines.begin() + i, Flat(s.str()));
            if (i == n)
                p.trailingBreak = true;
        }
        Write(p);
    }
    void Delete(int i) override
    {
        Parts p = Read();
        if (i < 0 || i >= int(p.lines.size()))
            ListIndexError(i);
        p.lines.erase(p.lines.begin() + i);
        // An empty list has no closing break, which matches what Read reports for an empty text.
        if (p.lines.empty())
            p.trailingBreak = false;
        Write(p);
    }
    void Clear() override { m_->Text = ""; }

private:
    struct Parts {
        std::vector<std::string> lines;
        // Tells a text that ends in a break from one that does not; both give the same lines, and
        // Write needs the difference to restore the text.
        bool trailingBreak = false;
    };
    // Turns a lone CR, a lone LF and a CR+LF pair each into one CR+LF. The LF after a CR is
    // skipped, so a pair is not counted twice.
    static std::string Flat(const std::string& s)
    {
        std::string out;
        for (std::size_t i = 0; i < s.size(); ++i) {
            if (s[i] == '\r') {
                out += "\r\n";
                if (i + 1 < s.size() && s[i + 1] == '\n')
                    ++i;
            } else if (s[i] == '\n') {
                out += "\r\n";
            } else {
                out += s[i];
            }
        }
        return out;
    }
    // Splits only at CR+LF, the form in which Text delivers its breaks. What follows the last
    // break becomes a line only if it is not empty; otherwise trailingBreak records the break. An
    // empty text gives no lines.
    Parts Read() const
    {
        Parts p;
        std::string t = AnsiString(m_->Text).str();
        std::string cur;
        for (std::size_t i = 0; i < t.size(); ++i) {
            if (t[i] == '\r' && i + 1 < t.size() && t[i + 1] == '\n') {
                p.lines.push_back(cur);
                cur.clear();
                ++i;
            } else {
                cur += t[i];
            }
        }
        if (!cur.empty())
            p.lines.push_back(cur);
        else
            p.trailingBreak = !p.lines.empty();
        return p;
    }
    std::vector<std::string> Split() const { return Read().lines; }
    // Reverses Read by joining the lines and adding a final break only when trailingBreak is set.
    // It replaces the whole text through the Text property, so MaxLength does not limit changes
    // made through Lines, and Qt resets the undo history.
    void Write(const Parts& p)
    {
        std::string t;
        for (std::size_t i = 0; i < p.lines.size(); ++i) {
            t += p.lines[i];
            if (i + 1 < p.lines.size() || p.trailingBreak)
                t += "\r\n";
        }
        m_->Text = AnsiString(t);
        Changed();
    }
    TMemo* m_;
};

namespace {
// The cast holds because the TMemo constructor hands a QTextEdit to SetWidget.
QTextEdit* Edit(const TMemo* m) { return static_cast<QTextEdit*>(m->Widget()); }

// Memo text as the platform holds it: CR+LF between lines.
AnsiString MemoText(const QTextEdit* e)
{
    QString q = e->toPlainText();
    // Paragraph separators become line feeds first, so that the next replacement catches both
    // kinds.
    q.replace(QChar(0x2029), QChar('\n'));
    q.replace("\n", "\r\n");
    return AStr(q);
}
} // namespace

TMemo::TMemo(TComponent* AOwner)
    : TWinControl(AOwner),
      Lines(new TMemoLines(this)),
      Text([this] { return MemoText(Edit(this)); },
           [this](const AnsiString& v) {
               QString q = QStr(v);
               // The pair must be replaced before the lone CR, or a CR+LF would end up as two
               // breaks.
               q.replace("\r\n", "\n");
               q.replace('\r', '\n');
               // setPlainText emits textChanged while it runs; TextEdited sees the flag and lets a
               // text above MaxLength stand.
               inCode_ = true;
               Edit(this)->setPlainText(q);
               inCode_ = false;
           }),
      ReadOnly([this] { return Edit(this)->isReadOnly(); }, [this](const bool& v) { Edit(this)->setReadOnly(v); }),
      Alignment([this] { return taLeftJustify; }, [this](const TAlignment& v) {
          // Changes a copy of the current option, so its other settings, such as wrapping,
          // survive.
          QTextOption o = Edit(this)->document()->defaultTextOption();
          o.setAlignment(HAlign(v));
          Edit(this)->document()->setDefaultTextOption(o);
      }),
      ScrollBars([this] { return ssNone; }, [this](const TScrollStyle& v) {
          // A bar is either always on or always off, so one that the style leaves out stays hidden
          // even when the text overflows.
          Edit(this)->setVerticalScrollBarPolicy((v == ssVertical || v == ssBoth) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
          Edit(this)->setHorizontalScrollBarPolicy((v == ssHorizontal || v == ssBoth) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
      }),
      MaxLength([this] { return maxLength_; }, [this](const int& v) { maxLength_ = v; }),
      WordWrap([this] { return Edit(this)->lineWrapMode() != QTextEdit::NoWrap; },
               [this](const bool& v) { Edit(this)->setLineWrapMode(v ? QTextEdit::WidgetWidth : QTextEdit::NoWrap); }),
      BorderStyle([this] { return Edit(this)->frameShape() == QFrame::NoFrame ? bsNone : bsSingle; },
                  [this](const TBorderStyle& v) { Edit(this)->setFrameShape(v == bsNone ? QFrame::NoFrame : QFrame::StyledPanel); }),
      SelStart([this] {
          // Qt counts a break as one character, and the block number equals the breaks before the
          // cursor. With lines "ab" and "cd", the start of the second is 3 in Qt and 4 here.
          QTextCursor c = Edit(this)->textCursor();
          return c.position() + c.blockNumber();   // each break counts two
      }, [this](const int& v) {
          QTextCursor c = Edit(this)->textCursor();
          QTextDocument* d = Edit(this)->document();
          int left = v;
          QTextBlock b = d->begin();
          while (b.isValid() && left > b.length() - 1 + 2 && b.next().isValid()) {
              left -= b.length() - 1 + 2;
              b = b.next();
          }
          c.setPosition(b.position() + std::min(left, b.length() - 1));
          Edit(this)->setTextCursor(c);
      }),
      CaretPos([this] {
          // Column and line count from zero. A block is a whole paragraph, so wrapping on screen
          // does not raise the line number.
          QTextCursor c = Edit(this)->textCursor();
          return TPoint(c.positionInBlock(), c.blockNumber());
      }, [this](const TPoint& p) {
          // A line that does not exist leaves the caret where it is. A column past the end stops
          // at the end: 10 on "abc" gives 3, since length() is 4 with the block's separator.
          QTextBlock b = Edit(this)->document()->findBlockByNumber(p.y);
          if (!b.isValid())
              return;
          QTextCursor c(b);
          c.setPosition(b.position() + std::min(p.x, b.length() - 1));
          Edit(this)->setTextCursor(c);
      })
{
    auto* e = new QTextEdit;
    // Pasted text loses its formatting, and below, the Tab key is set to move the focus instead of
    // entering a tab.
    e->setAcceptRichText(false);
    e->setTabChangesFocus(true);
    e->document()->setDocumentMargin(1);
    lastGood_ = new QString;
    width_ = 185;
    height_ = 89;
    color_ = clWindow;
    SetWidget(e);
    QObject::connect(e, &QTextEdit::textChanged, e, [this] { TextEdited(); });
    QObject::connect(e, &QTextEdit::cursorPositionChanged, e, [this] {
        // Restoring the old text moves the cursor too; those moves must not overwrite lastCursor_,
        // which TextEdited still needs.
        if (!reverting_)
            lastCursor_ = Edit(this)->textCursor().position();
    });
}

TMemo::~TMemo()
{
    delete Lines;
    delete lastGood_;
}

// The user may not type beyond MaxLength, each break counting two; code may.
void TMemo::TextEdited()
{
    QTextEdit* e = Edit(this);
    // The setPlainText below emits textChanged again; the flag ends that nested call at once.
    if (reverting_)
        return;
    // Measures Text with its CR+LF breaks, so lines "ab" and "cd" count 6. A limit of 0 or less is
    // no limit.
    if (!inCode_ && maxLength_ > 0 && AnsiString(Text).Length() > maxLength_) {
        reverting_ = true;
        e->setPlainText(*lastGood_);
        QTextCursor c = e->textCursor();
        // The remembered position may lie past the end of the restored text, so it is capped at
        // its length.
        c.setPosition(std::min(lastCursor_, int(lastGood_->size())));
        e->setTextCursor(c);
        reverting_ = false;
        return;
    }
    *lastGood_ = e->toPlainText();
    lastCursor_ = e->textCursor().position();
    // Reached for changes made by code as well, but not for a refused one.
    TApplication::Guard([this] { if (OnChange) OnChange(this); });
}

// ---- TComboBox --------------------------------------------------------------------

namespace {
QComboBox* Combo(const TComboBox* c) { return static_cast<QComboBox*>(c->Widget()); }
} // namespace

TComboBox::TComboBox(TComponent* AOwner)
    : TWinControl(AOwner),
      Items(new TOwnedStrings([this] { ItemsChanged(); })),
      ItemIndex([this] { return Combo(this)->currentIndex(); }, [this](const int& v) {
          // An index at or past the count selects nothing: with 3 items, 5 becomes -1.
          QSignalBlocker b(Combo(this));
          Combo(this)->setCurrentIndex(v < Combo(this)->count() ? v : -1);
      }),
      Text([this] { return AStr(Combo(this)->currentText()); }, [this](const AnsiString& v) {
          // An editable box takes any text. A list-only box can only select a matching item,
          // compared without regard to case; if there is none, findText gives -1 and the selection
          // is cleared.
          QComboBox* c = Combo(this);
          QSignalBlocker b(c);
          if (c->isEditable())
              c->setEditText(QStr(v));
          else
              c->setCurrentIndex(c->findText(QStr(v), Qt::MatchFixedString));
      }),
      Style([this] { return Combo(this)->isEditable() ? csDropDown : csDropDownList; },
            [this](const TComboBoxStyle& v) { Combo(this)->setEditable(v != csDropDownList); })
{
    auto* c = new QComboBox;
    c->setEditable(true);
    width_ = 145;
    height_ = 21;
    color_ = clWindow;
    SetWidget(c);
    // A choice of the user, never a change made in code.
    QObject::connect(c, QOverload<int>::of(&QComboBox::activated), c, [this](int) {
        TApplication::Guard([this] {
            Click();
            // OnSelect takes precedence; OnChange runs for a choice only when no OnSelect is set.
            if (OnSelect)
                OnSelect(this);
            else if (OnChange)
                OnChange(this);
        });
    });
    // The Text and ItemIndex setters and ItemsChanged block this signal. The focus test further
    // limits OnChange to times when the user's input goes to the edit field.
    QObject::connect(c, &QComboBox::editTextChanged, c, [this](const QString&) {
        if (Combo(this)->isEditable() && Combo(this)->lineEdit() && Combo(this)->lineEdit()->hasFocus())
            TApplication::Guard([this] { if (OnChange) OnChange(this); });
    });
}

TComboBox::~TComboBox() { delete Items; }

void TComboBox::ItemsChanged()
{
    QComboBox* c = Combo(this);
    QSignalBlocker b(c);
    // clear() drops the selection and the edit text, so both are read before it.
    int keep = c->currentIndex();
    QString editText = c->isEditable() ? c->currentText() : QString();
    c->clear();
    for (int i = 0; i < Items->Count(); ++i)
        c->addItem(QStr(Items->Get(i)));
    // The selection is kept by position, not by text: index 2 survives if three items remain and
    // becomes -1 if only two do. Setting -1 matters as well, because Qt selects the first item
    // added to an empty box.
    c->setCurrentIndex(keep < c->count() ? keep : -1);
    // With no item selected, the edit field held free text, which is put back.
    if (c->isEditable() && keep < 0)
        c->setEditText(editText);
}

// ---- TCheckBox, TRadioButton, TGroupBox ----------------------------------------------

TCheckBox::TCheckBox(TComponent* AOwner)
    : TWinControl(AOwner),
      Checked([this] { return checked_; }, [this](const bool& v) {
          // Assigning the current value does nothing, so Click runs only on a real change.
          if (v == checked_)
              return;
          checked_ = v;
          // setChecked does not emit clicked, so the setter calls Click itself. checked_ is
          // already updated by then, and a handler reads the new state.
          QSignalBlocker b(Widget());
          static_cast<QCheckBox*>(Widget())->setChecked(v);
          Click();
      }),
      Alignment(taRightJustify)
{
    auto* c = new QCheckBox;
    width_ = 97;
    height_ = 17;
    SetWidget(c);
    QObject::connect(c, &QCheckBox::clicked, c, [this](bool on) {
        // Takes over the state Qt has already switched to before Click runs, so a handler that
        // reads Checked sees the new value.
        checked_ = on;
        TApplication::Guard([this] { Click(); });
    });
}

void TCheckBox::SetCaption(const AnsiString& s)
{
    caption_ = s;
    static_cast<QAbstractButton*>(Widget())->setText(QStr(s));
}

void TRadioButton::SetCaption(const AnsiString& s)
{
    caption_ = s;
    static_cast<QAbstractButton*>(Widget())->setText(QStr(s));
}


TRadioButton::TRadioButton(TComponent* AOwner)
    : TWinControl(AOwner),
      Checked([this] { return static_cast<QRadioButton*>(Widget())->isChecked(); }, [this](const bool& v) {
          // The state is read from the Qt button and not kept in a member, because Qt unchecks a
          // button by itself when a sibling is checked.
          auto* r = static_cast<QRadioButton*>(Widget());
          if (v == r->isChecked())
              return;
          {
              // The inner block ends the signal blocking before Click runs, so a handler works
              // with normal signals.
              QSignalBlocker b(r);
              r->setChecked(v);
          }
          // Only becoming checked counts as a click; unchecking stays silent.
          if (v)
              Click();
      })
{
    auto* r = new QRadioButton;
    width_ = 113;
    height_ = 17;
    SetWidget(r);
    QObject::connect(r, &QRadioButton::clicked, r, [this](bool on) {
        if (on)
            TApplication::Guard([this] { Click(); });
    });
}


TGroupBox::TGroupBox(TComponent* AOwner) : TWinControl(AOwner)
{
    // Qt treats radio buttons with the same parent widget as one exclusive group, so those whose
    // parent is this box switch independently of those outside it.
    auto* g = new QGroupBox;
    width_ = 185;
    height_ = 105;
    SetWidget(g);
}

void TGroupBox::SetCaption(const AnsiString& s)
{
    caption_ = s;
    static_cast<QGroupBox*>(Widget())->setTitle(QStr(s));
}
