// The presenter's records: their order, the support letter of the kept record "0", the values decoded
// into PRESENTADOR and the presenter's checks once its record "6" is in.
#include "RegistrosTrabajo.h"

namespace registros_trabajo {

using testing_support::MessageRecorder;

// Builds the presenter's two records by field number; the base fixture supplies the presentation,
// the presenter and the readers of the findings. The default arguments make a pair that passes the
// checks without a finding, so a test changes one argument and sees only what that change brings.
class Presentador : public RegistrosTrabajo {
protected:
    QString Registro0(int declarantes = 2, const QString& nif = QStringLiteral("B12345674"),
                      const QString& nombre = QStringLiteral("ASESORES DEL NORTE SL"),
                      const QString& periodo = QStringLiteral("1T"))
    {
        // Field 7 comes back as TOT_DECLARANTES and field 8 as TOT_RELACIONES, 12 here.
        return PorContador("0", {{3, QStringLiteral("2013")},
                                 {4, periodo},
                                 {5, nif},
                                 {6, nombre},
                                 {7, QString::number(declarantes)},
                                 {8, QStringLiteral("12")}});
    }
    QString Registro6(const QString& nif = QStringLiteral("B12345674"))
    {
        return PorContador("6", {{10, QStringLiteral("2013")},
                                 {11, nif},
                                 {54, QStringLiteral("12345678Z")},
                                 {55, QStringLiteral("GOMEZ PEREZ ANE")},
                                 {63, QStringLiteral("48001")},
                                 {64, QStringLiteral("944000000")},
                                 {67, QStringLiteral("ADMINISTRADORA")}});
    }
};

TEST_F(Presentador, TheMainProgramsRecordsDecodeIntoThePresenterOnly)
{
    MessageRecorder rec;
    const QString r0 = Registro0();
    const QString r6 = Registro6();
    ASSERT_EQ(r0.size(), 500);
    ASSERT_EQ(r6.size(), 300);
    for (const QString& r : {r0, r6}) {
        vb::Collection mao;
        QString formato;
        ASSERT_TRUE(pres.objProcesadorFicheros->booFTO_MAO(r, mao, formato));
        // Neither record may bring values for another object: the decoded collection holds
        // PRESENTADOR alone.
        EXPECT_EQ(mao.Count(), 1) << qPrintable(formato);
        EXPECT_TRUE(mao.Contains(QStringLiteral("PRESENTADOR"))) << qPrintable(formato);
    }
    bool correcto = true;
    EXPECT_TRUE(presentador->booCargarRegistro(r0, QStringLiteral("0"), correcto));
    EXPECT_EQ(pres.lngNumReg, 1);
    const vb::Collection& v = *presentador->colValores;
    EXPECT_EQ(Valor(v, "PRESENTADOR", "NIF_PRESENTADOR").toString(), QStringLiteral("B12345674"));
    // Numbers are held as 32-bit integers and identities as strings, so each is read back with its
    // own type.
    EXPECT_EQ(Valor(v, "PRESENTADOR", "EJERCICIO").value<qint32>(), 2013);
    EXPECT_EQ(Valor(v, "PRESENTADOR", "TOT_DECLARANTES").value<qint32>(), 2);
    EXPECT_EQ(Valor(v, "PRESENTADOR", "TOT_RELACIONES").value<qint32>(), 12);
    EXPECT_EQ(Valor(v, "PRESENTADOR", "NIF_REPRESENTANTE").toString(), QString());
    EXPECT_EQ(presentador->lngRegistrosPresentador(), 1);
    EXPECT_TRUE(correcto);
    EXPECT_EQ(rec.Count(), 0);
}

TEST_F(Presentador, ASixFirstIsRefusedWithoutValues)
{
    MessageRecorder rec;
    bool correcto = true;
    // The answer and the flag are separate: False refuses the record, while the flag keeps the
    // True that the caller gave.
    EXPECT_FALSE(presentador->booCargarRegistro(Registro6(), QStringLiteral("6"), correcto));
    EXPECT_TRUE(correcto);
    EXPECT_EQ(presentador->colRegistros->Count(), 0);
    EXPECT_EQ(Valor(*presentador->colValores, "PRESENTADOR", "NIF_REPRESENTANTE").toString(), QString());
    ASSERT_EQ(Hallazgos().size(), 1);
    // With no presenter read yet, the finding carries the presentation's own reference and not a
    // NIF.
    const Hallazgo h = Hallazgos().first();
    EXPECT_EQ((QStringList{h.codigo, h.tipo, h.numero, h.referencia}),
              (QStringList{"827", "GRV", "0", pres.strReferenciaGuion}));

    // A second record "0" is refused the same way and leaves the first.
    EXPECT_TRUE(presentador->booCargarRegistro(Registro0(), QStringLiteral("0"), correcto));
    // Sent with 5 declarants, so that the 2 read below proves the refused record did not overwrite
    // the first one's values.
    EXPECT_FALSE(presentador->booCargarRegistro(Registro0(5), QStringLiteral("0"), correcto));
    EXPECT_EQ(presentador->colRegistros->Count(), 1);
    EXPECT_EQ(Valor(*presentador->colValores, "PRESENTADOR", "TOT_DECLARANTES").value<qint32>(), 2);
    EXPECT_EQ(Codigos(), (QStringList{"827", "827"}));
    EXPECT_EQ(rec.Count(), 0);
}

TEST_F(Presentador, FewerThanTwoDeclarantsGive848AndNoOtherCheck)
{
    MessageRecorder rec;
    for (int declarantes : {1, 0}) {
        // A new presenter for each count, since one that already holds a "0" would refuse the next
        // with 827.
        auto otro = std::make_shared<DKPRN_Trabajo::clsPresentador>();
        otro->objPresentacion = &pres;
        // Puts an instance of PRESENTADOR in the collection, into which the values of the records
        // then go.
        ASSERT_TRUE(DKPRN_Trabajo::booCrearObjetoColeccion(*pres.objGestorObjetos, QStringLiteral("PRESENTADOR"),
                                                           *otro->colValores));
        bool correcto = true;
        // A wrong NIF that the checks would find stays unseen.
        ASSERT_TRUE(
            otro->booCargarRegistro(Registro0(declarantes, QStringLiteral("X")), QStringLiteral("0"), correcto));
        // The number of declarants is judged when the "6" arrives, not at the "0", which passed.
        // The "6" is kept although the answer is False.
        EXPECT_FALSE(otro->booCargarRegistro(Registro6(QStringLiteral("Y")), QStringLiteral("6"), correcto));
        EXPECT_FALSE(correcto);
        EXPECT_EQ(otro->colRegistros->Count(), 2);
    }
    // One 848 for each of the two presenters, and nothing about the numbers X and Y.
    EXPECT_EQ(Codigos(), (QStringList{"848", "848"}));
    EXPECT_EQ(rec.Count(), 0);
}

TEST_F(Presentador, ThePresentersChecksAfterItsRecordSix)
{
    MessageRecorder rec;
    struct Caso {
        const char* nombre;
        QString registro0;
        // What the call returns; correcto is the flag afterwards. The case without a name shows
        // that the two can differ.
        bool resultado;
        bool correcto;
        QStringList codigos;
    } casos[] = {
        {"sound", Registro0(), true, true, {}},
        // Missing obligatory data: False, the flag as the caller gave it.
        {"no name", Registro0(2, QStringLiteral("B12345674"), QString()), false, true, {"095"}},
        // Refused by the presenter's validation: the flag cleared.
        {"period not listed",
         Registro0(2, QStringLiteral("B12345674"), QStringLiteral("ASESORES DEL NORTE SL"), QStringLiteral("5T")),
         false,
         false,
         {"006"}},
    };
    for (const Caso& c : casos) {
        auto otro = std::make_shared<DKPRN_Trabajo::clsPresentador>();
        otro->objPresentacion = &pres;
        // The validations reach the presenter through the presentation, so it has to point to the
        // one under test.
        pres.objPresentador = otro;
        ASSERT_TRUE(DKPRN_Trabajo::booCrearObjetoColeccion(*pres.objGestorObjetos, QStringLiteral("PRESENTADOR"),
                                                           *otro->colValores));
        // Findings of earlier cases stay in the errors file, so only those after this count belong
        // to the case. The third case starts at 1, and mid(1) of 095, 006 leaves 006.
        const qsizetype antes = Codigos().size();
        bool correcto = true;
        ASSERT_TRUE(otro->booCargarRegistro(c.registro0, QStringLiteral("0"), correcto)) << c.nombre;
        EXPECT_EQ(otro->booCargarRegistro(Registro6(), QStringLiteral("6"), correcto), c.resultado) << c.nombre;
        EXPECT_EQ(correcto, c.correcto) << c.nombre;
        EXPECT_EQ(Codigos().mid(antes), c.codigos) << c.nombre;
    }
    // The findings about the presenter carry declaration 0 and the presenter's NIF.
    ASSERT_FALSE(Hallazgos().isEmpty());
    EXPECT_EQ((QStringList{Hallazgos().last().numero, Hallazgos().last().referencia}), (QStringList{"0", "B12345674"}));
    EXPECT_EQ(rec.Count(), 0);
}

TEST_F(Presentador, TheKeptRecordZeroCarriesSupportLetterC)
{
    MessageRecorder rec;
    QString r0 = Registro0();
    // Index 77 counts from 0, so this is the 78th character, the place of SOPORTE. The X makes the
    // replacement by C visible.
    r0.replace(77, 1, QLatin1Char('X'));
    bool correcto = true;
    ASSERT_TRUE(presentador->booCargarRegistro(r0, QStringLiteral("0"), correcto));
    const QString guardado = presentador->colRegistros->ItemText(1);
    EXPECT_EQ(pres.objProcesadorFicheros->strFTO_ExtraerCampo(guardado, QStringLiteral("SOPORTE"), QString(), 0),
              QStringLiteral("C"));
    // Comparing the whole text shows that no other character of the record changed.
    QString esperado = r0;
    esperado.replace(77, 1, QLatin1Char('C'));
    EXPECT_EQ(guardado, esperado);
    // The record "6" is kept as it came.
    const QString r6 = Registro6();
    // The answer is left unread, as only the stored text matters here; item 2 follows the "0"
    // because items count from 1.
    presentador->booCargarRegistro(r6, QStringLiteral("6"), correcto);
    EXPECT_EQ(presentador->colRegistros->ItemText(2), r6);
}

TEST_F(Presentador, AnUndecodableZeroIsKeptNotCountedAndFails)
{
    MessageRecorder rec;
    rec.AllowAny();
    // Has the 500 characters of a record "0", yet nothing in it decodes as one.
    const QString r = QStringLiteral("7") + QString(499, u' ');
    bool correcto = true;
    EXPECT_FALSE(presentador->booCargarRegistro(r, QStringLiteral("0"), correcto));
    EXPECT_TRUE(correcto);
    // A failed decoding still keeps the record, but neither counts it in lngNumReg nor writes a
    // finding.
    EXPECT_EQ(presentador->colRegistros->Count(), 1);
    EXPECT_EQ(presentador->colRegistros->ItemText(1), r);
    EXPECT_EQ(pres.lngNumReg, 0);
    EXPECT_TRUE(Codigos().isEmpty());
}

} // namespace registros_trabajo
