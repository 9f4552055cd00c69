/*
 * Builds the surroundings for the help window tests and plays the user's part in them. SetUp
 * writes the linked pages into a scratch folder and replaces both ways out to the desktop: the
 * xdg-open script, whose lines Abiertos reads back, and the document opener, whose calls land in
 * `documentos`. TearDown puts the previous opener and PATH back. The free functions act on an
 * F_INTERNET that is already showing a page, so EsperarPrimeraPagina comes before the clicks; the
 * ones that read menus return their entries in menu order.
 */
#include "AyudaFixture.h"

#include "forms/Toolbar.h"
#include "forms/WebBrowser.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

namespace ayuda_test {

void Ayuda::SetUp()
{
    carpeta = dir.file(QStringLiteral("ayuda"));
    QDir().mkpath(carpeta);
    QDir().mkpath(dir.file(QStringLiteral("bin")));
    const QString abridor = dir.file(QStringLiteral("bin/xdg-open"));
    QFile f(abridor);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // "$*" writes the arguments of a call on a single line, so one opening gives one line.
    f.write(QStringLiteral("#!/bin/sh\necho \"$*\" >> '%1'\n").arg(dir.file(QStringLiteral("abiertos.txt"))).toUtf8());
    f.close();
    QFile::setPermissions(abridor, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    m_path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(dir.file(QStringLiteral("bin"))) + ":" + m_path);
    auto abridorDocumentos = std::make_unique<win::RecordingDocumentOpener>();
    // The shared list is taken before the opener is moved away; it remains readable from the test
    // while the installed opener fills it.
    documentos = abridorDocumentos->Opened();
    m_abridorPrevio = win::SetDocumentOpener(std::move(abridorDocumentos));

    // The first link ends in a bare "#" on purpose: the history tests tell an address with it from
    // the same address without it.
    Escribir(QStringLiteral("indice_C.HTML"),
             QStringLiteral("<html><head><title>Índice de la ayuda</title></head><body><h1>Índice</h1>"
                            "<p><a href=\"pagina1.html#\">Primera página</a></p>"
                            "<p><a href=\"largo.html\">Página larga</a></p>"
                            "<p><a href=\"https://www.ejemplo.org/ayuda\">Sitio web</a></p>"
                            "<p><a href=\"mailto:ayuda@ejemplo.org\">Correo</a></p></body></html>"));
    // Page i links to page i + 1: for i = 3 the title is "Página 3" and the link goes to
    // pagina4.html. The first arg call fills both %1 places, the second fills both %2 places.
    for (int i = 1; i <= 11; ++i)
        Escribir(QStringLiteral("pagina%1.html").arg(i),
                 QStringLiteral("<html><head><title>Página %1</title></head><body><p>Texto de la página %1.</p>"
                                "<p><a href=\"pagina%2.html\">Hacia la página %2</a></p></body></html>")
                     .arg(i)
                     .arg(i + 1));
    QString largo = QStringLiteral("<html><head><title>Página larga</title></head><body><h1>Arriba</h1>");
    // Filler before and after the bookmark puts its heading far from both ends, so reaching it
    // takes a real scroll.
    for (int i = 0; i < 120; ++i)
        largo += QStringLiteral("<p>Párrafo de relleno %1.</p>").arg(i);
    largo += QStringLiteral("<h2><a name=\"apartado2\"></a>Apartado dos</h2><p>Fin del apartado dos.</p>");
    for (int i = 0; i < 120; ++i)
        largo += QStringLiteral("<p>Más relleno %1.</p>").arg(i);
    largo += QStringLiteral("<p><a href=\"indice_C.HTML\">Volver al índice</a></p></body></html>");
    // The same page under two names: the one the help manager builds from name, language and kind,
    // and the one the index links to.
    Escribir(QStringLiteral("largo_C.HTML"), largo);
    Escribir(QStringLiteral("largo.html"), largo);
}

void Ayuda::TearDown()
{
    win::SetDocumentOpener(std::move(m_abridorPrevio));
    qputenv("PATH", m_path);
}

void Ayuda::Escribir(const QString& nombre, const QString& contenido) const
{
    QFile f(QDir(carpeta).filePath(nombre));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(contenido.toUtf8());
}

// `almohadilla` asks for the "#" even without a bookmark: "pagina1.html" then ends in
// "pagina1.html#". A bookmark brings its "#" in either case.
QString Ayuda::Url(const QString& nombre, const QString& marcador, bool almohadilla) const
{
    QString url = QUrl::fromLocalFile(QDir(carpeta).filePath(nombre)).toString();
    if (almohadilla || !marcador.isEmpty())
        url += QLatin1Char('#') + marcador;
    return url;
}

QStringList Ayuda::Abiertos(int n) const
{
    QStringList lineas;
    // Up to 100 readings 30 ms apart, about 3 seconds; after that the lines found so far are
    // returned, even if fewer than `n`.
    for (int i = 0; i < 100; ++i) {
        QFile f(dir.file(QStringLiteral("abiertos.txt")));
        if (f.open(QIODevice::ReadOnly))
            lineas = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        if (lineas.size() >= n)
            break;
        QThread::msleep(30);
    }
    return lineas;
}

void PulsarBoton(DKLIB_GAYU_Formularios::F_INTERNET& f, const QString& clave)
{
    QWidget* w = f.tlbBotonera().ButtonItem(clave)->Widget();
    // Left of a drop-down button's arrow.
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 4, w->height() / 2));
}

void PulsarEnlace(DKLIB_GAYU_Formularios::F_INTERNET& f, const QString& texto)
{
    QTextBrowser* b = f.Explorador().Browser();
    const QTextCursor hallado = b->document()->find(texto);
    ASSERT_FALSE(hallado.isNull()) << texto.toStdString();
    QTextCursor medio(b->document());
    // Aims at the middle of the text, away from the link's edges: a match from 10 to 24 gives
    // position 17.
    medio.setPosition((hallado.selectionStart() + hallado.selectionEnd()) / 2);
    b->setTextCursor(medio);
    b->ensureCursorVisible();
    // The rectangle is in viewport coordinates, so it has to be taken after the scrolling above.
    const QPoint punto = b->cursorRect(medio).center();
    QTest::mouseMove(b->viewport(), punto);
    QTest::mouseClick(b->viewport(), Qt::LeftButton, {}, punto);
}

void ElegirDelMenu(DKLIB_GAYU_Formularios::F_INTERNET& f, const QString& clave, int k)
{
    QWidget* w = f.tlbBotonera().ButtonItem(clave)->Widget();
    bool elegido = false;
    // Queued before the press, because the press does not return while the menu is open. The
    // lambda then finds the popup and sends k times Down and one Return: the first Down marks item
    // 1, so k = 3 chooses item 3.
    QTimer::singleShot(50, w, [&elegido, k] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (int i = 0; i < k; ++i)
            QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
        elegido = true;
    });
    // The arrow of the drop-down button opens its menu.
    QTest::mousePress(w, Qt::LeftButton, {}, QPoint(w->width() - 4, w->height() / 2));
    QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(w->width() - 4, w->height() / 2));
    // `elegido` stays false when no menu was open as the timer fired.
    ASSERT_TRUE(elegido) << "the menu of " << clave.toStdString() << " did not open";
    QCoreApplication::processEvents();
}

void EsperarPrimeraPagina(DKLIB_GAYU_Formularios::F_INTERNET& f)
{
    // Processes events for up to 5 seconds; the address is empty until the first page has been
    // loaded.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.Explorador().LocationURL().isEmpty(); }, 5000));
}

QStringList Textos(DKLIB_GAYU_Formularios::F_INTERNET& f, int boton)
{
    QStringList t;
    forms::Button* b = f.tlbBotonera().ButtonItem(boton);
    // Menu items count from 1. A button without history gives an empty list.
    for (int i = 1; i <= b->ButtonMenuCount(); ++i)
        t << b->ButtonMenuItem(i)->Text();
    return t;
}

// The tags hold the addresses the entries lead to, in the same order as the texts of Textos.
QStringList Etiquetas(DKLIB_GAYU_Formularios::F_INTERNET& f, int boton)
{
    QStringList t;
    forms::Button* b = f.tlbBotonera().ButtonItem(boton);
    for (int i = 1; i <= b->ButtonMenuCount(); ++i)
        t << b->ButtonMenuItem(i)->Tag();
    return t;
}

} // namespace ayuda_test
