// The importer's identification of lines, the values it takes from a record, and its validation of
// declarant, operation and rectification lines into the manager's error tree.
#include "DKLIB_GERR/clsRegError.h"
#include "ImportadorFixture.h"
#include "support/Files.h"

#include <QFile>

using namespace importacion;

namespace {

// Each helper that reads results looks at the state a validated line leaves behind: its group in
// the manager's error tree, keyed by K_ and the line's position, or the rectification still
// pending in the importer. The base fixture supplies the importer, the globals and the functions
// that compose lines. Validar runs lines in order, so a test sees the effect of one line on those
// after it.
class Importador : public ImportadorFixture {
protected:
    // Gives parent key, description and type joined by bars, or "-" when there is no such group,
    // so one comparison can also prove absence. A group at the top of the tree has an empty
    // parent, and its text begins with the bar.
    QString Grupo(const QString& clave)
    {
        const auto grupo = gestor.arbol.colErrores->Item(clave);
        return grupo ? grupo->strClavePadre + u'|' + grupo->strDescripcion + u'|' + grupo->strTipoGrupo
                     : QStringLiteral("-");
    }
    QList<QStringList> Errores(const QString& clave)
    {
        const auto grupo = gestor.arbol.colErrores->Item(clave);
        return grupo ? grupo->colErrores : QList<QStringList>{};
    }
    QString Pendiente(const char* propiedad)
    {
        // The variant is given the property's memory type beforehand: a Currency for CUR, a 32-bit
        // integer for LNG and a string otherwise. Amounts come back as plain text, so 1000 cents
        // read "10".
        QVariant v = g.objGestorObjetos->strTipoMemoria("RECTIFICACION", propiedad) == QLatin1String("CUR")
                         ? QVariant::fromValue(vb::Currency())
                         : QVariant(QString());
        if (g.objGestorObjetos->strTipoMemoria("RECTIFICACION", propiedad) == QLatin1String("LNG"))
            v = qint32(0);
        g.objGestorObjetos->RecuperarValor("RECTIFICACION", propiedad, v, *Acceso().colRectificacionPendiente());
        return v.metaType() == QMetaType::fromType<vb::Currency>() ? v.value<vb::Currency>().ToPlainText()
                                                                   : v.toString();
    }
    // One correction as a row of message, field and content, wrapped in the list that Validar
    // takes for a line. The same three texts are expected again as the first error of the line's
    // group.
    static vb::CollectionPtr Modificacion(const QString& texto)
    {
        auto fila = vb::Collection::New();
        fila->Add(texto);
        fila->Add(QStringLiteral("Base imponible"));
        fila->Add(QStringLiteral("12A"));
        auto c = vb::Collection::New();
        c->Add(vb::ToVariant(fila));
        return c;
    }
};

// ---- Identification ---------------------------------------------------------------------------------

TEST_F(Importador, IdentificaOperacionesRectificacionesYLineasCortas)
{
    imp->CargarFormato(QStringLiteral("MI_FORMATO_ENTRADA"));
    const QString op = LineaOperacion(kNif, "DE", "136695976", "MÜLLER", "E", 12345);
    const QString rect = LineaRectificacion(kNif, "DE", "136695976", "MÜLLER", "E", 2012, "4T", 500, 1000);
    QString rectBlanco = rect;
    rectBlanco[170] = u' '; // inside BASE_IMP_DECL
    // Cut at 146 the line ends with BASE_IMP, and index 140 lies inside that field, so the letter
    // makes a short line whose amount is not numeric.
    QString cortaLetra = op.left(146);
    cortaLetra[140] = u'A';
    const struct {
        const char* caso;
        QString linea;
        bool resultado;
        // The result says whether the line is recognised, and the format singles out the special
        // ones: "2" is a short line with a numeric base, "A" one with a letter in it, "9" a
        // rectification, and empty none of these. One blank inside the rectification area is
        // enough to lose the "9".
        QString formato;
    } casos[] = {
        {"declarant line", LineaDeclarante(kNif, "PEÑA SL"), false, ""},
        {"full operation line", op, true, ""},
        {"ends before FILLER_2, digits", op.left(146), true, "2"},
        {"ends before FILLER_2, a letter in BASE_IMP", cortaLetra, true, "A"},
        // The engine reads a field the record does not reach to its last position as empty: a line
        // that ends inside FILLER_2 is one that stops before the rectification area.
        {"ends inside FILLER_2", op.left(499), true, "2"},
        {"ends inside FILLER_2, a letter in BASE_IMP", cortaLetra + op.mid(146, 300), true, "A"},
        {"complete rectification area", rect, true, "9"},
        {"a blank in the rectification area", rectBlanco, true, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        QString formato;
        EXPECT_EQ(imp->booIdentificarRegistrosEspeciales(c.linea, formato, "False", "MI_FORMATO_ENTRADA"), c.resultado);
        EXPECT_EQ(formato, c.formato);
    }
}

TEST_F(Importador, UnaTablaDeFormatosQueNoCargaNoMuestraNada)
{
    // The user database has no format table: nothing is shown and no line is recognised.
    g.objBDLectura.swap(g.objBDEscritura);
    // The swap makes the load read the other database and is undone right after, so just the table
    // of formats is affected. An operation line, which is recognised once the formats are loaded,
    // must then give false.
    imp->CargarFormato(QStringLiteral("MI_FORMATO_ENTRADA"));
    g.objBDLectura.swap(g.objBDEscritura);
    QString formato;
    EXPECT_FALSE(imp->booIdentificarRegistrosEspeciales(LineaOperacion(kNif, "DE", "136695976", "X", "E", 1), formato,
                                                        "False", "MI_FORMATO_ENTRADA"));
    EXPECT_EQ(mensajes.Count(), 0);
}

// ---- Object values ----------------------------------------------------------------------------------

TEST_F(Importador, ValoresDeUnObjetoDesdeUnRegistro)
{
    // An object of its own in a copy of the reference database: each property shows one rule.
    const QString copia = dir.file("REFERENCIA.DOZ");
    ASSERT_TRUE(QFile::copy(testing_support::ReferenceDatabase(), copia));
    // A copy takes over the permissions of its source, and the inserts below need a writable file.
    QFile::setPermissions(copia, QFile::ReadOwner | QFile::WriteOwner);
    DKLIB_GBD::clsInterfazAlmacDAO36 ref;
    ASSERT_TRUE(ref.booConectar(copia, false, false, 2013));
    const char* columnas = "[OBJETO], [ORDEN], [CAMPO], [DES_CAS], [DES_EUS], [TIPO], [OBLIGATORIO], [VAL_DEF], [NUM], "
                           "[TAG], [CONTADOR], [PARTIDA], [TIPO_DATO], [DECIMALES], [LON_EXT], [LON_SAL], [ADMITE_NEG], "
                           "[CONTADOR_ALTERNATIVO]";
    // The counter names the key to read, so SIETE takes K_7 and not K_07. A tag with RD_ or RR_
    // gives the key for the declared or the rectified side, CENT reads the text as cents, and
    // FALTA points at K_17, which the record does not have.
    const struct {
        const char* campo;
        const char* tipo;
        const char* defecto;
        const char* tag;
        int contador;
        const char* dato;
    } props[] = {{"SIETE", "STR", "", "", 7, "TEXTO"},         {"DECL", "STR", "D", "RD_12", 0, "TEXTO"},
                 {"RECT", "STR", "R", "RR_12", 0, "TEXTO"},    {"CENTIMOS", "CUR", "", "CENT", 13, "IMPORTE"},
                 {"CENTIMO", "CUR", "", "CENT", 14, "IMPORTE"}, {"TEXTO", "STR", "", "", 15, "TEXTO"},
                 {"NUMERO", "LNG", "9", "", 16, "ENTERO"},     {"FALTA", "STR", "XX", "", 17, "TEXTO"}};
    int orden = 0;
    for (const auto& p : props)
        ref.Dtb->Execute(QStringLiteral("INSERT INTO [OBJETOS] (%1) VALUES ('PRUEBA', ?, ?, 'x', 'x', ?, 'N', ?, 20, "
                                        "?, ?, 0, ?, 2, 0, 0, 'N', 0)")
                             .arg(QString::fromLatin1(columnas)),
                         {++orden, p.campo, p.tipo, p.defecto, p.tag, p.contador, p.dato});
    auto gestorObjetos = std::make_shared<DKDOC_GOBJ::clsgestorObjetos>(DKDOC_GOBJ::clsgestorObjetos::ComponenteDKLIB());
    ASSERT_TRUE(gestorObjetos->booCargarGestorObjetos(ref.Dtb, QStringLiteral("OBJETOS")));
    g.objGestorObjetos = gestorObjetos;

    auto mac = vb::Collection::New();
    for (const auto& [k, v] : {std::pair{"K_7", "siete"}, {"K_07", "cero siete"}, {"K_12", "doce"},
                               {"K_13", "12345"}, {"K_14", "5"}, {"K_15", " ABC "}, {"K_16", "   "}})
        mac->Add(QString::fromUtf8(v), QString::fromLatin1(k));
    const auto leer = [&](bool declarados) {
        // This flag chooses the side: when it is set, DECL reads K_12 and RECT keeps its default
        // "R"; when it is clear, RECT reads K_12 and DECL keeps "D".
        Acceso().booDatosDeclarados() = declarados;
        vb::Collection o;
        EXPECT_TRUE(gestorObjetos->booCrearObjeto("PRUEBA", o));
        EXPECT_TRUE(Acceso().booObtenerObjetoDesdeMAC(*mac, o, "PRUEBA"));
        QStringList r;
        for (const auto& p : props) {
            const QVariant v = o.Item(QString::fromLatin1(p.campo));
            r << (v.metaType() == QMetaType::fromType<vb::Currency>() ? v.value<vb::Currency>().ToPlainText()
                                                                      : v.toString());
        }
        return r.join(u'|');
    };
    // The text 12345 becomes 123.45 and 5 becomes 0.05. " ABC " loses its blanks, a blank number
    // gives 0 instead of its default 9, and an absent key leaves the default "XX".
    EXPECT_EQ(leer(true), QStringLiteral("siete|doce|R|123.45|0.05|ABC|0|XX"));
    EXPECT_EQ(leer(false), QStringLiteral("siete|D|doce|123.45|0.05|ABC|0|XX"));
    ref.CerrarBD();
}

// An instance as "key=value" items in their order.
QStringList Items(const vb::Collection& o)
{
    QStringList r;
    for (const vb::Collection::Entry& e : o.Entries())
        r << e.key + u'=' +
                 (e.value.metaType() == QMetaType::fromType<vb::Currency>() ? e.value.value<vb::Currency>().ToPlainText()
                                                                            : e.value.toString());
    return r;
}

// Values written at once stand where writing them one by one through the object manager leaves them
// (each moved to the end), also when a key is written twice and when the remembered form is reused.
TEST_F(Importador, LosValoresEscritosDeUnaVezQuedanComoLosDejaElGestor)
{
    const QString rect = QStringLiteral("RECTIFICACION");
    // In the second case MARCA is written twice. One by one, "x" goes to the end, NOM_D follows
    // it, and "y" then moves MARCA behind NOM_D, so the instance ends with NOM_D=A and MARCA=y.
    const QList<QList<std::pair<const char*, const char*>>> casos = {
        {{"PAIS_D", "ALEMANIA"}, {"PAIS_R", "FRANCIA"}, {"PERIODO_D", "4T"}},
        {{"MARCA", "x"}, {"NOM_D", "A"}, {"MARCA", "y"}},
        {{"NIF_COMEXT_R", "1"}, {"EJERCICIO_D", ""}, {"COD_PAIS_D", "DE"}},
        {{"COD_PERIODO_D", "1T"}},
    };
    for (const auto& caso : casos) {
        QList<vb::Collection::Entry> valores;
        for (const auto& [k, v] : caso) {
            const QString clave = QString::fromLatin1(k);
            valores.append({clave, k == std::string("EJERCICIO_D") ? QVariant(qint32(2012)) : QVariant(QString::fromUtf8(v))});
        }
        vb::Collection una, dos;
        ASSERT_TRUE(g.objGestorObjetos->booCrearObjeto(rect, una));
        for (const auto& v : valores)
            g.objGestorObjetos->AsignarValor(rect, v.key, v.value, una);
        // A second write over the first result: the items no longer in the manager's order.
        dos = una;
        for (const auto& v : valores)
            g.objGestorObjetos->AsignarValor(rect, v.key, v.value, dos);
        // Remembering, the second and third instances take the form the first left.
        for (int repeticion = 0; repeticion < 3; ++repeticion) {
            SCOPED_TRACE(repeticion);
            vb::Collection o;
            ASSERT_TRUE(g.objGestorObjetos->booCrearObjeto(rect, o));
            Acceso().EscribirAlFinal(o, valores, true);
            EXPECT_EQ(Items(o), Items(una));
            // Positions count from 1, so this holds when the last key written is the last item.
            EXPECT_EQ(o.IndexOf(valores.last().key), o.Count());
        }
        vb::Collection o = una;
        // This instance is already in the order the first write left, so the form remembered for a
        // fresh instance does not fit it and the values have to be moved from where they now
        // stand.
        Acceso().EscribirAlFinal(o, valores, false);
        EXPECT_EQ(Items(o), Items(dos));
    }
}

// The instances made for a record's values are those the manager makes and fills: the same values in
// the same order, for each object, each side of the rectified values, and again from the form kept.
TEST_F(Importador, LasInstanciasDeUnRegistroSonLasDelGestor)
{
    const struct {
        // The entity is the key the decoded values are filed under, and the object is what is
        // built from them: a declarant line fills three objects from the one entity.
        QString linea, formato, objeto, entidad;
    } casos[] = {
        {LineaDeclarante(kNif, "PEÑA SL"), "1", "DECLARANTE", "DECLARANTE"},
        {LineaDeclarante(kNif, "PEÑA SL"), "1", "DECLARACION", "DECLARANTE"},
        {LineaDeclarante(kNif, "PEÑA SL"), "1", "REPRESENTANTE", "DECLARANTE"},
        {LineaOperacion(kNif, "DE", "136695976", " MÜLLER ", "E", 12345), "2", "OPERACION", "OPERACION"},
        {LineaRectificacion(kNif, "FR", "K7399859412", "ABRE", "A", 2012, "4T", 500, 1000), "9", "RECTIFICACION",
         "RECTIFICACION"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.objeto.toStdString());
        vb::Collection datos;
        datos.Add(vb::ToVariant(Decodificar(c.linea, c.formato)), c.entidad);
        // Returning to true after false catches a form kept for one side being used for the other.
        for (bool declarados : {true, false, true}) {
            Acceso().booDatosDeclarados() = declarados;
            vb::Collection esperada;
            ASSERT_TRUE(g.objGestorObjetos->booCrearObjeto(c.objeto, esperada));
            EXPECT_TRUE(Acceso().booObtenerObjetoDesdeMAC(*datos.ItemCollection(c.entidad), esperada, c.objeto));
            EXPECT_EQ(Items(*Acceso().colInstancia(c.objeto, datos, c.entidad)), Items(esperada));
        }
    }
    EXPECT_EQ(mensajes.Count(), 0);
}

// A rectification opened by a line when storing holds what writing its type and copying the line's
// values one by one through the object manager leaves, the first time and from the form kept.
TEST_F(Importador, UnaRectificacionAbiertaAlGuardarQuedaComoLaDejaElGestor)
{
    const QString rect = QStringLiteral("RECTIFICACION");
    vb::Collection datos;
    datos.Add(vb::ToVariant(Decodificar(
                  LineaRectificacion(kNif, "FR", "K7399859412", "ABRE", "A", 2012, "4T", 500, 1000), "9")),
              rect);
    const vb::CollectionPtr linea = Acceso().colInstancia(rect, datos, rect);
    vb::Collection esperada;
    ASSERT_TRUE(g.objGestorObjetos->booCrearObjeto(rect, esperada));
    g.objGestorObjetos->AsignarValor(rect, "T_RECTIFICACION", qint32(1), esperada);
    // An opening line describes the counterparty on its declared side, and each value is copied to
    // both sides, so COD_PAIS_R also gets FR. The manager moves a written key to the end, so these
    // loops have to write in the sequence the importer leaves or the comparison fails.
    for (const char* d : {"COD_PAIS", "NIF_COM", "NOM", "CLAVE"})
        for (const char* lado : {"_D", "_R"})
            g.objGestorObjetos->AsignarValor(rect, QString::fromLatin1(d) + lado,
                                             linea->Item(QString::fromLatin1(d) + "_D"), esperada);
    for (const char* d : {"BASE_IMP_D", "BASE_IMP_R", "EJERCICIO_D", "COD_PERIODO_D"})
        g.objGestorObjetos->AsignarValor(rect, QString::fromLatin1(d), linea->Item(QString::fromLatin1(d)), esperada);
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        vb::Collection pendiente;
        EXPECT_TRUE(Acceso().booAbrirPendiente(*linea, pendiente));
        EXPECT_EQ(Items(pendiente), Items(esperada));
    }
    EXPECT_EQ(mensajes.Count(), 0);
}

// ---- Declarant lines ----------------------------------------------------------------------------------

TEST_F(Importador, UnDeclaranteSinEjercicioOPeriodoValidosRechazaElFichero)
{
    for (const auto& [ejercicio, periodo] : {std::pair{2010, "1T"}, {2013, "  "}}) {
        SCOPED_TRACE(ejercicio);
        gestor.arbol.Inicializar();
        const auto lineas = Validar({LineaDeclarante(kNif, "PEÑA SL", ejercicio, periodo),
                                     LineaOperacion(kNif, "DE", "136695976", "MÜLLER", "E", 100)});
        ASSERT_EQ(lineas.size(), 1); // the wizard treats no further line
        // Rejected and correct are separate answers: a line can be refused without having errors
        // to show, so both are true here. booRechazarTodo is what extends the refusal to the rest
        // of the file.
        EXPECT_TRUE(lineas[0].rechazada);
        EXPECT_TRUE(lineas[0].correcta);
        EXPECT_TRUE(imp->booRechazarTodo);
        // The three groups are there; no rule ran.
        EXPECT_EQ(Grupo("K_1"), "|" + Cls(19) + " PEÑA SL|INFORMATIVO");
        EXPECT_EQ(Grupo("K_1_OPER"), "K_1|" + Cls(20) + " |GRUPO");
        EXPECT_EQ(Grupo("K_1_RECT"), "K_1|" + Cls(22) + " |GRUPO");
        EXPECT_TRUE(Errores("K_1").isEmpty());
    }
}

TEST_F(Importador, UnDeclaranteGuardadoExisteAunqueNoSeaValido)
{
    DeclaranteConDeclaraciones(kNif, "PEÑA SL", {});
    // Whether the declarant is stored is reported even when validation finds errors, so the two
    // flags are independent: this line exists and is not correct, and the next one is correct and
    // does not exist.
    const auto lineas = Validar({LineaDeclarante(kNif, "")}); // the name is obligatory
    ASSERT_EQ(lineas.size(), 1);
    EXPECT_FALSE(lineas[0].rechazada);
    EXPECT_FALSE(lineas[0].correcta);
    EXPECT_TRUE(lineas[0].existe);
    EXPECT_FALSE(Errores("K_1").isEmpty());

    gestor.arbol.Inicializar();
    const auto nuevo = Validar({LineaDeclarante(QStringLiteral("A58818501"), "OTRA SA", 2013, "1T", "ANE")});
    EXPECT_TRUE(nuevo[0].correcta) << Errores("K_1").value(0).join(u'|').toStdString();
    EXPECT_FALSE(nuevo[0].existe);
}

TEST_F(Importador, LosGruposDeUnDeclaranteNoImportable)
{
    // A line of another entity adds nothing to the tree here. For a declarant the operation and
    // rectification groups are created as well, because later lines hang their own groups from
    // K_1_OPER and K_1_RECT.
    imp->AgregarNoImportable("NO SE IMPORTA", "OPERACION", "K_1", "", gestor);
    EXPECT_EQ(gestor.arbol.colErrores->Count(), 0);
    imp->AgregarNoImportable("NO SE IMPORTA", "DECLARANTE", "K_1", "", gestor);
    EXPECT_EQ(Grupo("K_1"), "|NO SE IMPORTA|INFORMATIVO");
    EXPECT_EQ(Grupo("K_1_OPER"), "K_1|" + Cls(20) + " |GRUPO");
    EXPECT_EQ(Grupo("K_1_RECT"), "K_1|" + Cls(22) + " |GRUPO");
}

// ---- Operation lines ----------------------------------------------------------------------------------

TEST_F(Importador, LineasDeOperacionRechazadas)
{
    const QString decl = LineaDeclarante(kNif, "PEÑA SL");
    // Each line is placed between the declarant and a valid operation. The NIF is compared without
    // regard to case, so b12345674 is accepted.
    const struct {
        const char* caso;
        QString linea;
        bool rechazada;
    } casos[] = {
        {"declarant NIF in another case", LineaOperacion("b12345674", "DE", "136695976", "M", "E", 1),
         false},
        {"another declarant", LineaOperacion("A58818501", "DE", "136695976", "M", "E", 1), true},
        {"unknown country", LineaOperacion(kNif, "ZZ", "136695976", "M", "E", 1), true},
        {"empty NIF", LineaOperacion(kNif, "DE", "", "M", "E", 1), true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        gestor.arbol.Inicializar();
        const auto lineas = Validar({decl, c.linea, LineaOperacion(kNif, "DE", NifDE(20000001), "N", "A", 1)});
        ASSERT_EQ(lineas.size(), 3); // later lines are still treated
        EXPECT_EQ(lineas[1].rechazada, c.rechazada);
        // A refused operation counts as correct and leaves no group, and it does not refuse the
        // whole file as a declarant line can.
        EXPECT_TRUE(lineas[1].correcta);
        EXPECT_EQ(Grupo("K_2"), "-");
        EXPECT_FALSE(imp->booRechazarTodo);
    }
}

TEST_F(Importador, UnaOperacionConCorreccionesOErroresTieneSuGrupo)
{
    const QString decl = LineaDeclarante(kNif, "PEÑA SL");
    // Valid, corrected: one group with only the corrections.
    auto lineas = Validar({decl, LineaOperacion(kNif, "DE", "136695976", "MÜLLER", "E", 100)},
                          nullptr, {nullptr, Modificacion("Contenido no numérico")});
    // The list of corrections runs parallel to the lines: nothing for the declarant, one for the
    // operation. A correction alone is enough to make the line not correct, though its values are
    // valid.
    EXPECT_FALSE(lineas[1].correcta);
    EXPECT_EQ(Grupo("K_2"), "K_1_OPER|" + Cls(21) + " MÜLLER|INFORMATIVO");
    EXPECT_EQ(Errores("K_2"), (QList<QStringList>{{"Contenido no numérico", "Base imponible", "12A"}}));

    // Invalid VAT number: the group holds its errors, the mark is "@" in the instance's values.
    gestor.arbol.Inicializar();
    // This VAT number is one digit short of the valid 136695976.
    lineas = Validar({decl, LineaOperacion(kNif, "DE", "13669597", "MÜLLER", "E", 100)});
    EXPECT_FALSE(lineas[1].correcta);
    EXPECT_EQ(Grupo("K_2"), "K_1_OPER|" + Cls(21) + " MÜLLER|INFORMATIVO");
    ASSERT_EQ(Errores("K_2").size(), 1);
    EXPECT_EQ(lineas[1].datos->ItemCollection("OPERACION")->ItemText("K_49"), "@");

    // Invalid and corrected: corrections, then errors, in one group.
    gestor.arbol.Inicializar();
    lineas = Validar({decl, LineaOperacion(kNif, "DE", "13669597", "MÜLLER", "E", 100)},
                     nullptr, {nullptr, Modificacion("Contenido no numérico")});
    const auto errores = Errores("K_2");
    ASSERT_EQ(errores.size(), 2);
    EXPECT_EQ(errores[0][0], "Contenido no numérico");
}

TEST_F(Importador, LaMarcaDeUnaOperacionPorSusCodigos)
{
    const auto marca = [&](QList<int> codigos) {
        auto lista = g.objGestorErrores->objCrearListaErrores();
        for (int c : codigos) {
            auto r = std::make_shared<DKLIB_GERR::clsRegError>();
            r->lngCodigo = c;
            lista->colErrores->Add(vb::ToVariant(vb::ObjectPtr(r)));
        }
        return DEKOR_2012_Presentacion::clsImportadorAcceso::strMarcaErrores(*lista);
    };
    // Code 2 alone gives "*", however often it occurs. Either of the other codes used here turns
    // the mark into "@", even when a 2 comes first.
    EXPECT_EQ(marca({2, 2}), "*");
    EXPECT_EQ(marca({2, 7, 9}), "@");
    EXPECT_EQ(marca({7}), "@");
}

TEST_F(Importador, BajoUnaDeclaracionGuardadaLaSecuenciaEsLaDeLaFila)
{
    const auto lineas =
        Validar({LineaOperacion("A58818501", "DE", "136695976", "MÜLLER", "E", 100)}, FilaLista(kNif, 2013, "1T", 3));
    // There is no declarant line, so the declaration comes from the row: its NIF differs from the
    // line's A58818501 and the line is still accepted, and its sequence 3 becomes the one in use.
    EXPECT_FALSE(lineas[0].rechazada); // no identifier is compared
    EXPECT_TRUE(lineas[0].correcta);
    EXPECT_EQ(Acceso().lngSecuenciaDeclaracion(), 3);
}

// ---- Rectification lines ------------------------------------------------------------------------------

TEST_F(Importador, UnaRectificacionSeReuneDeSusLineas)
{
    const QString decl = LineaDeclarante(kNif, "PEÑA SL");
    // Opening, completing (a rectified country no member state has), opening.
    const auto lineas = Validar({decl, LineaRectificacion(kNif, "DE", "136695976", "ABRE", "E", 2012, "4T", 0, 1000),
                                 LineaRectificacion(kNif, "XX", NifDE(20000001), "COMPLETA", "A", 2012, "4T", 700, 0)});
    ASSERT_EQ(lineas.size(), 3);
    EXPECT_TRUE(lineas[1].correcta);
    EXPECT_TRUE(lineas[2].correcta);
    // The last two arguments of a rectification line are the rectified and the declared base, in
    // cents. The first line has 0 and 1000, which opens a rectification with 10 declared; the
    // second has 700 and 0, so it completes the same one, and its counterparty goes to the
    // rectified side with a base of 7.
    EXPECT_EQ(Pendiente("NOM_D"), "ABRE");
    EXPECT_EQ(Pendiente("COD_PAIS_D"), "DE");
    EXPECT_EQ(Pendiente("CLAVE_D"), "E");
    EXPECT_EQ(Pendiente("BASE_IMP_D"), "10");
    EXPECT_EQ(Pendiente("NOM_R"), "COMPLETA");
    EXPECT_EQ(Pendiente("COD_PAIS_R"), "XX");
    EXPECT_EQ(Pendiente("NIF_COM_R"), NifDE(20000001));
    EXPECT_EQ(Pendiente("CLAVE_R"), "A");
    EXPECT_EQ(Pendiente("BASE_IMP_R"), "7");
    EXPECT_EQ(Pendiente("EJERCICIO_D"), "2012");
    EXPECT_EQ(Pendiente("COD_PERIODO_D"), "4T");
    EXPECT_EQ(Grupo("K_2"), "-"); // nothing validated yet

    // The third line validates it under its own key; the third stays pending.
    gestor.arbol.Inicializar();
    // A rectification may take two lines, so it is validated only when the next opening line shows
    // that it has ended. That is the fourth line here, hence the key K_4 with the name ABRE.
    auto mas = Validar({decl, LineaRectificacion(kNif, "DE", "136695976", "ABRE", "E", 2012, "4T", 0, 1000),
                        LineaRectificacion(kNif, "XX", NifDE(20000001), "COMPLETA", "A", 2012, "4T", 700, 0),
                        LineaRectificacion(kNif, "DE", NifDE(30000002), "TERCERA", "S", 2012, "3T", 0, 500)});
    ASSERT_EQ(mas.size(), 4);
    // The errors found belong to the rectification just closed, whose rectified country is XX, and
    // do not count against the line that closed it.
    EXPECT_TRUE(mas[3].correcta);
    EXPECT_EQ(Grupo("K_4"), "K_1_RECT|" + Cls(23) + " ABRE|INFORMATIVO");
    EXPECT_FALSE(Errores("K_4").isEmpty());
    EXPECT_EQ(Pendiente("NOM_D"), "TERCERA");
    // The rectified base starts again at 0; the 7 of the former one is not carried over.
    EXPECT_EQ(Pendiente("BASE_IMP_R"), "0");
}

TEST_F(Importador, UnaRectificacionDeOtroDeclaranteSeRechazaSinTocarLaPendiente)
{
    const auto lineas = Validar({LineaDeclarante(kNif, "PEÑA SL"),
                                 LineaRectificacion(kNif, "DE", "136695976", "ABRE", "E", 2012, "4T", 0, 1000),
                                 LineaRectificacion("A58818501", "DE", NifDE(20000001), "OTRA", "A", 2012, "4T", 0, 9)});
    // With a declared base of 9 and a rectified one of 0 the third line would open a rectification
    // and take the pending one's place. Refusing it for its NIF must come before that, so ABRE
    // remains pending.
    EXPECT_TRUE(lineas[2].rechazada);
    EXPECT_TRUE(lineas[2].correcta);
    EXPECT_EQ(Pendiente("NOM_D"), "ABRE");
}

// A completing line with nothing pending is rejected, without the object manager's boxes.
TEST_F(Importador, UnaLineaQueCompletaSinPendienteSeRechaza)
{
    const auto lineas = Validar({LineaDeclarante(kNif, "PEÑA SL"),
                                 LineaRectificacion(kNif, "DE", "136695976", "COMPLETA", "E", 2012, "4T", 500, 0)});
    EXPECT_TRUE(lineas[1].rechazada);
    EXPECT_TRUE(lineas[1].correcta);
    // The pending collection is still empty, as the line was refused without anything being
    // written to it.
    EXPECT_EQ(Acceso().colRectificacionPendiente()->Count(), 0);
    EXPECT_EQ(mensajes.Count(), 0);
}

// An entity the importer does not know is no correct line.
TEST_F(Importador, UnObjetoNoReconocidoNoEsCorrecto)
{
    mensajes.Expect("Objeto no reconocido");
    vb::Collection datos, mods;
    bool rechazar = false, existe = false;
    EXPECT_FALSE(imp->booVALIDAR(datos, "PRESENTADOR", gestor, "K_1", "", rechazar, existe, mods));
    // Not correct and not rejected: the unknown object is told by its box and the result, and the
    // refusal flag stays as it was passed in.
    EXPECT_FALSE(rechazar);
}

} // namespace
