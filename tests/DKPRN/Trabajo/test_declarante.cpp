// The declarant's records: the order of the presenter's and the declarant's records, the values of
// records "1" and "8" in DECLARANTE, the declarant's checks after the "8" and the import mark.
#include "DKLIB_VAZO/clsGestorMarImpMI.h"
#include "RegistrosTrabajo.h"

namespace registros_trabajo {

using testing_support::MessageRecorder;

// Adds the presenter's and the declarant's counter-built records to the fixture. Both go through
// PorContador, so a counter not given here takes its VAL_DEF from the reference table.
class DeclaranteRegistros : public RegistrosTrabajo {
protected:
    // The declarant's record "8", its repeated data equal to the record "1"'s.
    QString Registro8(const Declarante& d, const QString& referencia = QStringLiteral("REF000001"))
    {
        // The pairs may stand in any order, since PorContador looks each value up by its counter.
        // An empty value given here stays empty and does not fall back to the default.
        return PorContador(
            "8", {{77, QString::number(d.ejercicio)}, {78, d.periodo}, {76, d.nif}, {79, d.nombre}, {84, referencia}});
    }
    QString Registro0()
    {
        return PorContador("0", {{3, QStringLiteral("2013")},
                                 {4, QStringLiteral("1T")},
                                 {5, QStringLiteral("B12345674")},
                                 {6, QStringLiteral("ASESORES DEL NORTE SL")},
                                 {7, QStringLiteral("2")},
                                 {8, QStringLiteral("2")}});
    }
};

TEST_F(DeclaranteRegistros, ARecordOneAfterAnIncompletePresenterIsRefused)
{
    MessageRecorder rec;
    bool correcto = true;
    // The "0" itself is taken; the incomplete presenter shows only when the declarant's record "1"
    // arrives.
    ASSERT_TRUE(presentador->booCargarRegistro(Registro0(), QStringLiteral("0"), correcto));
    auto d = NuevaDeclaracion(QStringLiteral("REFDECL1"));
    EXPECT_FALSE(d->objDeclarante->booCargarRegistro(RegistroDeclarante({}), QStringLiteral("1"), correcto));
    // The refusal is told by the return value and the finding alone; the correctness flag passed
    // by reference stays as it was.
    EXPECT_TRUE(correcto);
    EXPECT_EQ(d->objDeclarante->colRegistros->Count(), 0);
    ASSERT_EQ(Hallazgos().size(), 1);
    const Hallazgo h = Hallazgos().first();
    EXPECT_EQ((QStringList{h.codigo, h.tipo, h.numero, h.referencia}), (QStringList{"827", "GRV", "1", "REFDECL1"}));
    // The "0" and the refused "1" together leave the job's record count at 1.
    EXPECT_EQ(pres.lngNumReg, 1);
}

TEST_F(DeclaranteRegistros, RecordsOutOfOrderGive804AndAreNotTaken)
{
    MessageRecorder rec;
    bool correcto = true;
    auto d = NuevaDeclaracion(QStringLiteral("R8"));
    // The "8" reaches a declaration that has not taken its "1", so it must leave neither a stored
    // record nor the additional-record flag behind.
    EXPECT_FALSE(d->objDeclarante->booCargarRegistro(Registro8({}), QStringLiteral("8"), correcto));
    EXPECT_EQ(d->objDeclarante->colRegistros->Count(), 0);
    EXPECT_FALSE(d->objDeclarante->booAdicionalCargado);
    EXPECT_EQ(Codigos(), QStringList{"804"});
    ASSERT_FALSE(Hallazgos().isEmpty());
    EXPECT_EQ(Hallazgos().first().referencia, QStringLiteral("R8"));
}

TEST_F(DeclaranteRegistros, TheRecordsFillTheDeclarantAndItsImportMark)
{
    MessageRecorder rec;
    const QString parametros = dir.file(QStringLiteral("PARAM.INI"));
    const QString fichero = dir.file(QStringLiteral("MARCAS.TXT"));
    {
        QFile f(fichero);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // A mark is the NIF, the year and the period run together: 12345678z, 2012, 4t. It is in
        // lower case while the records below carry 12345678Z and 4T, so the match must not depend
        // on case.
        f.write("12345678z20124t\r\n");
    }
    // The mark manager gets the path of the marks file from this INI entry, so both files have to
    // exist before booCargarFicheroMarcas is called.
    ASSERT_TRUE(win::WriteProfileString(parametros, QStringLiteral("TZK"), QStringLiteral("FicheroMarcasImportacion"),
                                        fichero));
    // The manager hangs from the global Principal, where the declarant's load finds it; the
    // fixture's destructor resets it so that these marks do not reach later tests.
    DKPRN_Trabajo::Principal().objGestorMarImp = std::make_shared<DKLIB_VAZO::clsGestorMarImpMI>();
    ASSERT_TRUE(DKPRN_Trabajo::Principal().objGestorMarImp->booCargarFicheroMarcas(parametros));

    Declarante marcado;
    marcado.nif = QStringLiteral("12345678Z");
    marcado.ejercicio = 2012;
    marcado.periodo = QStringLiteral("4T");
    Declarante otro = marcado;
    otro.periodo = QStringLiteral("3T");
    // The two declarants differ only in the period: 4T is in the marks file and gives "2", 3T is
    // not and gives "1".
    for (const auto& [d, marca] : {std::pair{marcado, "2"}, std::pair{otro, "1"}}) {
        auto declaracion = NuevaDeclaracion();
        bool correcto = true;
        ASSERT_TRUE(
            declaracion->objDeclarante->booCargarRegistro(RegistroDeclarante(d), QStringLiteral("1"), correcto));
        const vb::Collection& v = *declaracion->objDeclarante->colValores;
        EXPECT_EQ(Valor(v, "DECLARANTE", "MARCA_IMPORTACION").toString(), QString::fromUtf8(marca))
            << qPrintable(d.periodo);
        EXPECT_EQ(Valor(v, "DECLARANTE", "NIF_DECLARANTE").toString(), d.nif);
        EXPECT_EQ(Valor(v, "DECLARANTE", "PERIODO").toString(), d.periodo);
        EXPECT_EQ(declaracion->objDeclarante->lngEjercicio(), 2012);
        EXPECT_EQ(declaracion->objDeclarante->colRegistros->Count(), 1);
        EXPECT_FALSE(declaracion->objDeclarante->booAdicionalCargado);
    }
    // One record "1" for each of the two declarations.
    EXPECT_EQ(pres.lngNumReg, 2);
    EXPECT_TRUE(Codigos().isEmpty()) << qPrintable(Codigos().join(u' '));
}

TEST_F(DeclaranteRegistros, AFailedDeclarantValidationAtTheEightStillTakesIt)
{
    MessageRecorder rec;
    Declarante d;
    d.numOper = 3; // three operations of no amount: "855"
    auto declaracion = NuevaDeclaracion();
    bool correcto = true;
    ASSERT_TRUE(declaracion->objDeclarante->booCargarRegistro(RegistroDeclarante(d), QStringLiteral("1"), correcto));
    // Set only after the "1" was taken, so that record went in with an empty reference, while the
    // "8" finds here the same text that Registro8 carries by default.
    declaracion->strReferencia = QStringLiteral("REF000001");
    // The two results say different things: the return value tells that the record was taken, and
    // correcto that the declarant's data passed validation. Here the "8" is stored as the second
    // record although the totals fail.
    EXPECT_TRUE(declaracion->objDeclarante->booCargarRegistro(Registro8(d), QStringLiteral("8"), correcto));
    EXPECT_TRUE(declaracion->objDeclarante->booAdicionalCargado);
    EXPECT_FALSE(correcto);
    EXPECT_EQ(declaracion->objDeclarante->colRegistros->Count(), 2);
    EXPECT_EQ(Valor(*declaracion->objDeclarante->colValores, "DECLARANTE", "NIF_DECLARANTE_ADIC").toString(), d.nif);
    // The warning of a declarant without representative or position, then the totals' error.
    ASSERT_EQ(Codigos(), (QStringList{"818", "855"}));
    // The validator's findings of the declarant carry the reference the record "1" gave it: empty.
    EXPECT_EQ(Hallazgos().last().referencia, QString());
    EXPECT_EQ(Hallazgos().last().numero, QStringLiteral("1"));
    EXPECT_EQ(Hallazgos().last().tipo, QStringLiteral("GRV"));
}

TEST_F(DeclaranteRegistros, MissingObligatoryDataAtTheEightFail)
{
    MessageRecorder rec;
    Declarante d;
    d.nombre = QString();
    auto declaracion = NuevaDeclaracion();
    bool correcto = true;
    // The missing name does not stop the "1"; obligatory data are looked at only when the "8"
    // comes.
    ASSERT_TRUE(declaracion->objDeclarante->booCargarRegistro(RegistroDeclarante(d), QStringLiteral("1"), correcto));
    // Registro8 repeats the same empty name, so both records agree and the only finding is the
    // missing datum, "095". Unlike a failed validation, this refuses the record and leaves
    // correcto true.
    EXPECT_FALSE(declaracion->objDeclarante->booCargarRegistro(Registro8(d), QStringLiteral("8"), correcto));
    EXPECT_FALSE(declaracion->objDeclarante->booAdicionalCargado);
    EXPECT_TRUE(correcto);
    EXPECT_EQ(Codigos(), QStringList{"095"});
}

} // namespace registros_trabajo
