/*
 * Gives tests of the period and declaration forms a known date and a known set of rows to start
 * from, and the queries to check what the forms stored. SetUp builds the globals, then fixes the
 * clock, then stores one declarant without declarations. A test adds its rows through the insert
 * helpers, drives a form, and counts or reads the rows afterwards. Declarant, exercise, period and
 * sequence together tie operations and rectifications to their declaration, so a test repeats the
 * same three values in each call while kNif is filled in here.
 */
#pragma once
// The program's globals with the screens, the clock fixed, and a declarant with declarations,
// operations and rectifications in the user database, for the period and declaration forms.
#include "EntradaDatosFixture.h"

#include "vb/Clock.h"

#include <QDateTime>

namespace entrada_tests {

class PeriodoFixture : public EntradaDatosFixture {
protected:
    void SetUp() override
    {
        // A fatal failure in the base set-up returns here, so nothing is written to a database
        // that was not created.
        ASSERT_NO_FATAL_FAILURE(EntradaDatosFixture::SetUp());
        Reloj(2013);
        DeclaranteConDeclaraciones(kNif, QStringLiteral("GARCIA LOPEZ ANA"), {});
    }
    void TearDown() override
    {
        // The fixed time is process-wide, so it is withdrawn here; otherwise 20 May 2013 would
        // carry over into later tests.
        vb::SetNow(QDateTime());
        EntradaDatosFixture::TearDown();
    }
    static void Reloj(int anio) { vb::SetNow(QDateTime(QDate(anio, 5, 20), QTime(10, 0))); }

    void Declaracion(int ejercicio, const QString& periodo, int secuencia, const QString& sustitutiva = QString(),
                     const QString& marca = QString())
    {
        Ejecutar(QStringLiteral("INSERT INTO [DECLARACIONES] ([NIF], [EJERCICIO], [PERIODO], [SECUENCIA], "
                                "[SUSTITUTIVA], [CAMBIO_PERIODO]) VALUES (?, ?, ?, ?, ?, ?)"),
                 {kNif, ejercicio, periodo, secuencia, sustitutiva, marca});
    }
    void Operacion(int ejercicio, const QString& periodo, int secuencia, const QString& pais, const QString& nifCom,
                   double base)
    {
        Ejecutar(QStringLiteral("INSERT INTO [OPERACIONES] ([NIF_DECL], [EJER_DECL], [PERIODO_DECL], [SECUENCIA], "
                                "[COD_PAIS], [NIF_COM], [CLAVE], [NOMBRE], [BASE_IMP]) VALUES (?, ?, ?, ?, ?, ?, 'E', "
                                "'OPERADOR', ?)"),
                 {kNif, ejercicio, periodo, secuencia, pais, nifCom, base});
    }
    // EJER_DECL and PERIODO_DECL name the declaration that carries the rectification; the
    // corrected one is fixed at 2012 "4T", with a declared base of 100.
    void Rectificacion(int ejercicio, const QString& periodo, int secuencia, double baseRect)
    {
        Ejecutar(QStringLiteral("INSERT INTO [RECTIFICACIONES] ([NIF_DECL], [EJER_DECL], [PERIODO_DECL], [SECUENCIA], "
                                "[COD_PAIS_D], [NIF_COM_D], [CLAVE_D], [EJERCICIO], [PERIODO], [NOMBRE_D], "
                                "[BASE_DECL], [BASE_RECT]) VALUES (?, ?, ?, ?, 'FR', 'FR12345678901', 'E', 2012, '4T', "
                                "'OPERADOR', 100, ?)"),
                 {kNif, ejercicio, periodo, secuencia, baseRect});
    }
    // The rows of a table that hang from the declaration of that key.
    int FilasDe(const QString& tabla, int ejercicio, const QString& periodo, int secuencia)
    {
        // An identifier cannot be a bound parameter, so the table name is put into the text and
        // the key values are bound.
        return Valor(QStringLiteral("SELECT COUNT(*) FROM [%1] WHERE [NIF_DECL] = ? AND [EJER_DECL] = ? AND "
                                    "[PERIODO_DECL] = ? AND [SECUENCIA] = ?")
                         .arg(tabla),
                     {kNif, ejercicio, periodo, secuencia})
            .toInt();
    }
    QVariant Columna(const QString& columna, int ejercicio, const QString& periodo, int secuencia)
    {
        return Valor(QStringLiteral("SELECT [%1] FROM [DECLARACIONES] WHERE [NIF] = ? AND [EJERCICIO] = ? AND "
                                    "[PERIODO] = ? AND [SECUENCIA] = ?")
                         .arg(columna),
                     {kNif, ejercicio, periodo, secuencia});
    }
    bool Existe(int ejercicio, const QString& periodo, int secuencia)
    {
        // Valor returns an invalid QVariant when no row matches, which is what tells an absent
        // declaration from a stored one.
        return Columna(QStringLiteral("NIF"), ejercicio, periodo, secuencia).isValid();
    }
    static void Boton(forms::Form& f, int i)
    {
        f.CtlAs<forms::CommandButton>(QStringLiteral("cmd"), i).PerformClick();
        QApplication::processEvents();
    }

    inline static const QString kNif = QStringLiteral("12345678Z");
};

} // namespace entrada_tests
