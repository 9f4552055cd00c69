#include "forms/QtMessageService.h"

#include "forms/Application.h"
#include "forms/Form.h"
#include "forms/Printer.h"
#include "forms/WaitingWindows.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QHeaderView>
#include <QTreeView>
#include <QFileInfo>
#include <QInputDialog>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QTranslator>

#include <algorithm>
#include <memory>

namespace forms {

namespace {

DialogTexts& dialogTexts()
{
    static DialogTexts texts;
    return texts;
}

QString buttonText(int result)
{
    const DialogTexts& t = dialogTexts();
    switch (result) {
    case vb::vbOK:
        return t.ok;
    case vb::vbCancel:
        return t.cancel;
    case vb::vbAbort:
        return t.abort;
    case vb::vbRetry:
        return t.retry;
    case vb::vbIgnore:
        return t.ignore;
    case vb::vbYes:
        return t.yes;
    case vb::vbNo:
        return t.no;
    default:
        return QString();
    }
}

QMessageBox::ButtonRole roleOf(int result)
{
    switch (result) {
    case vb::vbOK:
    case vb::vbYes:
        return QMessageBox::AcceptRole;
    case vb::vbCancel:
        return QMessageBox::RejectRole;
    case vb::vbNo:
        return QMessageBox::NoRole;
    default:
        return QMessageBox::ActionRole;
    }
}

QMessageBox::Icon iconOf(int style)
{
    switch (vb::MsgBoxIcon(style)) {
    case vb::vbCritical:
        return QMessageBox::Critical;
    case vb::vbQuestion:
        return QMessageBox::Question;
    case vb::vbExclamation:
        return QMessageBox::Warning;
    case vb::vbInformation:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

// The owner of a box or a chooser: the window that holds the keyboard (or held it last), on which the
// box is centred and to which the keyboard returns when it closes.
QWidget* activeWindow()
{
    return Form::CurrentWindow();
}

// Runs a box or a chooser with the program's other windows waiting behind it, greyed.
int ExecBehind(QDialog& dialog)
{
    const WindowsBehindModal behind(&dialog);
    return dialog.exec();
}

// A file name for the chooser: the proposed name in the initial folder.
QString startPath(const vb::FileChoice& c)
{
    QString dir = c.InitialDir;
    dir.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QString name = c.FileName;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (name.isEmpty())
        return dir;
    if (dir.isEmpty() || QFileInfo(name).isAbsolute())
        return name;
    return QDir(dir).filePath(name);
}

// The chooser's details of a file (size, type, date) show whole: each column after the name is as
// wide as its heading and its entries, whatever width the chooser kept from an earlier time, and the
// name takes the rest of the list's width.
void fitDetailColumns(QFileDialog& dlg)
{
    for (QTreeView* tree : dlg.findChildren<QTreeView*>()) {
        QHeaderView* header = tree->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int i = 1; i < header->count(); ++i)
            header->setSectionResizeMode(i, QHeaderView::ResizeToContents);
    }
}

// The chooser's type column in the program's language: Qt names folders in its own translation (none
// for Basque) and files by the machine's description of their contents.
class TypeNames : public QFileIconProvider {
public:
    explicit TypeNames(const DialogTexts& t) : m_folder(t.folder), m_file(t.file), m_fileOfType(t.fileOfType) {}
    // Also asked from the thread that reads the folder: it reads only texts fixed at its making.
    QString type(const QFileInfo& info) const override
    {
        if (info.isDir())
            return m_folder;
        const QString suffix = info.suffix();
        return suffix.isEmpty() ? m_file : m_fileOfType.arg(suffix.toUpper());
    }

private:
    const QString m_folder, m_file, m_fileOfType;
};

// The names show whole when the screen has room: once a folder's entries are in, a chooser whose
// list is narrower than its columns need widens by what they lack, about its centre and inside the
// screen's free area.
void widenForNames(QFileDialog& dlg)
{
    auto* model = dlg.findChild<QFileSystemModel*>();
    if (!model)
        return;
    const auto widen = [&dlg] {
        for (QTreeView* tree : dlg.findChildren<QTreeView*>()) {
            if (!tree->isVisible())
                continue;
            const QHeaderView* header = tree->header();
            const QAbstractItemView* view = tree; // QTreeView hides the column's size hint
            int need = 0;
            for (int i = 0; i < header->count(); ++i)
                if (!header->isSectionHidden(i))
                    need += std::max(header->sectionSizeHint(i), view->sizeHintForColumn(i));
            const int missing = need - tree->viewport()->width();
            if (missing <= 0)
                continue;
            const QScreen* screen = dlg.screen() ? dlg.screen() : QGuiApplication::primaryScreen();
            const QRect area = screen->availableGeometry();
            const QRect outer = dlg.frameGeometry();
            const int frame = outer.width() - dlg.width();
            const int width = std::min(dlg.width() + missing, area.width() - frame);
            if (width <= dlg.width())
                continue;
            const int grown = width - dlg.width();
            const int left = std::clamp(outer.left() - grown / 2, area.left(), area.right() + 1 - (width + frame));
            dlg.setGeometry(QRect(QPoint(left + (dlg.geometry().left() - outer.left()), dlg.geometry().top()),
                                  QSize(width, dlg.height())));
        }
    };
    // Once the view has laid the folder's rows out.
    QObject::connect(model, &QFileSystemModel::directoryLoaded, &dlg,
                     [&dlg, widen] { QTimer::singleShot(0, &dlg, widen); });
}

// A file or folder chooser as every chooser of the program shows: its types named in the program's
// language (`types` lives as long as it), its detail columns fitted and widened for the names.
void dressChooser(QFileDialog& dlg, TypeNames& types)
{
    dlg.setIconProvider(&types);
    fitDetailColumns(dlg);
    widenForNames(dlg);
}

bool chooseFile(const vb::FileChoice& c, QString& path, bool save)
{
    TypeNames types(dialogTexts());
    QFileDialog dlg(activeWindow(), c.Title, startPath(c));
    dressChooser(dlg, types);
    dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!c.Filter.isEmpty()) {
        const QStringList filtros = FiltroQt(c.Filter).split(QStringLiteral(";;"));
        dlg.setNameFilters(filtros);
        if (c.FilterIndex >= 1 && c.FilterIndex <= filtros.size())
            dlg.selectNameFilter(filtros.at(c.FilterIndex - 1));
    }
    // Patterns match names in any case ("*.mdb" finds DATOS.MDB), as the program's dialogs always did.
    dlg.setFilter(dlg.filter() & ~QDir::CaseSensitive);
    if (!c.DefaultExt.isEmpty()) {
        QString ext = c.DefaultExt;
        if (ext.startsWith(QLatin1Char('.')))
            ext.remove(0, 1);
        dlg.setDefaultSuffix(ext);
    }
    if (save)
        dlg.setOption(QFileDialog::DontConfirmOverwrite, false);
    const DialogTexts& t = dialogTexts();
    dlg.setLabelText(QFileDialog::LookIn, t.lookIn);
    dlg.setLabelText(QFileDialog::FileName, t.fileName);
    dlg.setLabelText(QFileDialog::FileType, t.fileType);
    dlg.setLabelText(QFileDialog::Accept, save ? t.save : t.open);
    dlg.setLabelText(QFileDialog::Reject, t.cancel);
    if (ExecBehind(dlg) != QDialog::Accepted || dlg.selectedFiles().isEmpty()) {
        path.clear();
        return false;
    }
    path = dlg.selectedFiles().first();
    return true;
}

} // namespace

QString FiltroQt(const QString& vbFilter)
{
    const QStringList parts = vbFilter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString desc = parts[i].trimmed();
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& p : patterns) {
            p = p.trimmed();
            // "*.*" names every file, also one without an extension (a support file), as it always
            // did; Qt's "*.*" wants a dot in the name.
            if (p == QLatin1String("*.*"))
                p = QStringLiteral("*");
        }
        // The description keeps what it says; the patterns that Qt reads go last, in parentheses.
        static const QRegularExpression trailing(QStringLiteral("\\s*\\([^()]*\\)$"));
        desc.remove(trailing);
        filters << QStringLiteral("%1 (%2)").arg(desc, patterns.join(QLatin1Char(' ')));
    }
    return filters.join(QStringLiteral(";;"));
}

int ServicioMensajesQt::MsgBox(const QString& prompt, int style, const QString& title)
{
    QMessageBox box(iconOf(style), title, prompt, QMessageBox::NoButton, activeWindow());
    box.setTextFormat(Qt::PlainText);
    const QList<int> results = vb::MsgBoxButtonList(style);
    QList<QAbstractButton*> buttons;
    for (int r : results)
        buttons << box.addButton(buttonText(r), roleOf(r));
    int def = vb::MsgBoxDefaultButton(style);
    box.setDefaultButton(static_cast<QPushButton*>(buttons.value(def < int(buttons.size()) ? def : 0)));
    // Escape presses the button that backs out; a box with none (Abort/Retry/Ignore) ignores Escape and
    // its close button.
    const int escape = vb::MsgBoxEscapeAnswer(style);
    box.setEscapeButton(escape ? buttons[results.indexOf(escape)] : nullptr);
    int oldPointer = Screen::MousePointer();
    if (oldPointer != vbDefault)
        QApplication::setOverrideCursor(Qt::ArrowCursor);
    ExecBehind(box);
    if (oldPointer != vbDefault)
        QApplication::restoreOverrideCursor();
    int i = int(buttons.indexOf(box.clickedButton()));
    if (i >= 0)
        return results[i];
    return escape ? escape : results[def < int(results.size()) ? def : 0];
}

bool ServicioMensajesQt::InputBox(const QString& prompt, const QString& title, const QString& defaultText,
                                  QString& answer)
{
    QInputDialog dlg(activeWindow());
    dlg.setWindowTitle(title);
    dlg.setLabelText(prompt);
    dlg.setTextValue(defaultText);
    dlg.setOkButtonText(dialogTexts().ok);
    dlg.setCancelButtonText(dialogTexts().cancel);
    if (ExecBehind(dlg) != QDialog::Accepted) {
        answer.clear();
        return false;
    }
    answer = dlg.textValue();
    return true;
}

bool ServicioMensajesQt::OpenFile(const vb::FileChoice& choice, QString& path)
{
    return chooseFile(choice, path, false);
}
bool ServicioMensajesQt::SaveFile(const vb::FileChoice& choice, QString& path)
{
    return chooseFile(choice, path, true);
}

bool ServicioMensajesQt::ChooseFolder(const QString& title, const QString& startDir, QString& path)
{
    QString start = startDir;
    start.replace(QLatin1Char('\\'), QLatin1Char('/'));
    TypeNames types(dialogTexts());
    QFileDialog dlg(activeWindow(), title, start);
    dlg.setFileMode(QFileDialog::Directory);
    dlg.setOption(QFileDialog::ShowDirsOnly, true);
    dressChooser(dlg, types);
    if (ExecBehind(dlg) != QDialog::Accepted || dlg.selectedFiles().isEmpty()) {
        path.clear();
        return false;
    }
    path = dlg.selectedFiles().first();
    return true;
}

bool ServicioMensajesQt::ChoosePrinter(vb::PrinterChoice& choice)
{
    QString name = choice.PrinterName.isEmpty() ? DefaultPrinterName() : choice.PrinterName;
    QPrinter printer(QPrinterInfo::printerInfo(name));
    printer.setCopyCount(std::max(1, choice.Copies));
    QPrintDialog dlg(&printer, activeWindow());
    dlg.setOption(QAbstractPrintDialog::PrintToFile, false);
    if (ExecBehind(dlg) != QDialog::Accepted)
        return false;
    choice.PrinterName = printer.printerName();
    choice.Copies = printer.copyCount();
    return true;
}

bool SetDialogLanguage(const QString& locale, const DialogTexts& texts)
{
    dialogTexts() = texts;
    static QPointer<QTranslator> loaded;
    if (loaded) {
        QCoreApplication::removeTranslator(loaded);
        delete loaded.data();
    }
    auto translator = std::make_unique<QTranslator>(qApp);
    if (!translator->load(QStringLiteral("qtbase_") + locale, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    QCoreApplication::installTranslator(translator.get());
    loaded = translator.release();
    return true;
}

const DialogTexts& CurrentDialogTexts()
{
    return dialogTexts();
}

DialogTexts NumberedDialogTexts(const std::function<QString(int)>& text)
{
    DialogTexts texts;
    QString* const numbered[] = {&texts.ok,       &texts.cancel,   &texts.abort,    &texts.retry,
                                 &texts.ignore,   &texts.yes,      &texts.no,       &texts.lookIn,
                                 &texts.fileName, &texts.fileType, &texts.open,     &texts.save,
                                 &texts.restore,  &texts.minimize, &texts.maximize, &texts.close,
                                 &texts.folder,   &texts.file,     &texts.fileOfType};
    for (int i = 0; i < int(std::size(numbered)); ++i) {
        const QString t = text(i + 1);
        if (!t.isEmpty())
            *numbered[i] = t;
    }
    return texts;
}

QString CancelButtonCaption(bool basque)
{
    return basque ? QStringLiteral("&Utzi") : QStringLiteral("&Cancelar");
}

void InstalarServicioMensajes()
{
    InstallFonts();
    vb::SetMessageService(std::make_unique<ServicioMensajesQt>());
}

} // namespace forms
