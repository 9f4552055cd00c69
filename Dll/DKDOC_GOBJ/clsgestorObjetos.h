#pragma once
// The object manager: the record model of a program, loaded once from a definition table (OBJETOS of
// the reference database for the main program, OBJETOS of DED12.MDB for the attached documents,
// MI_OBJETOS for the print module), and the services on object instances made from it.
//
// An object instance is a collection owned by the caller: one value per property, keyed by the
// property's name (CAMPO), of exactly the kind its memory type demands: "LNG" a 32-bit whole number
// (qint32), "CUR" a vb::Currency, "BOO" a bool, "STR" a QString. Writing a value moves it to the end
// of the collection, so values are looked up by name only.
//
// Every member traps the run-time errors of its own steps: an information box with the error's
// description titled with the member's own title; a box without a title of its own is titled with
// the component given at construction (DKDOC_GOBJ, DKPRN_GOBJ or DKLIB_GOBJ).
#include "DKDOC_GOBJ/clsDefinicionObjeto.h"
#include "dao/Dao.h"
#include "vb/Collection.h"
#include "vb/Currency.h"
#include "vb/MessageService.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <memory>
#include <optional>

namespace DKDOC_GOBJ {

class clsgestorObjetos {
public:
    // The builds of the library: the main program's, the attached documents' and the print module's.
    static vb::Componente ComponenteDKLIB() { return vb::Componente::De(QStringLiteral("DKLIB_GOBJ")); }
    static vb::Componente ComponenteDKDOC() { return vb::Componente::De(QStringLiteral("DKDOC_GOBJ")); }
    static vb::Componente ComponenteDKPRN() { return vb::Componente::De(QStringLiteral("DKPRN_GOBJ")); }

    explicit clsgestorObjetos(const vb::Componente& componente);
    clsgestorObjetos(const clsgestorObjetos&) = delete;
    clsgestorObjetos& operator=(const clsgestorObjetos&) = delete;

    // One clsDefinicionObjeto per object (vb::ToObjectAs<clsDefinicionObjeto>), keyed by the object
    // name, in ascending name order. Replaceable by the caller.
    vb::CollectionPtr Objetos = vb::Collection::New();

    // ---- Definitions ---------------------------------------------------------------------------
    // Loads every object of the table afresh (a second call discards the first model). True when
    // every object loaded; an object that failed stays as far as it loaded.
    bool booCargarGestorObjetos(const dao::DatabasePtr& p_Dtb, const QString& p_strTabla);

    // The property's attributes (see clsDefinicionObjeto). An object that is not defined answers "",
    // 0 or false after its boxes.
    QVariant varValorDefecto(const QString& p_strObjeto, const QString& p_strPropiedad) const;
    bool booAdmiteNegativo(const QString& p_strObjeto, const QString& p_strPropiedad) const;
    int32_t lngContadorAlternativo(const QString& p_strObjeto, const QString& p_strPropiedad) const;
    QString strTipoMemoria(const QString& p_strObjeto, const QString& p_strPropiedad) const;
    QString strTipoExterno(const QString& p_strObjeto, const QString& p_strPropiedad) const;
    QString strTipoSalida(const QString& p_strObjeto, const QString& p_strPropiedad) const;
    QString strModalidad(const QString& p_strObjeto, const QString& p_strPropiedad) const;
    QString strTag(const QString& p_strObjeto, const QString& p_strPropiedad) const;
    bool booSubPartida(const QString& p_strObjeto, const QString& p_strPropiedad) const;
    int32_t lngContador(const QString& p_strObjeto, const QString& p_strPropiedad) const;
    int32_t lngPartida(const QString& p_strObjeto, const QString& p_strPropiedad) const;
    int32_t intDecimales(const QString& p_strObjeto, const QString& p_strPropiedad) const;
    QString strTipoDato(const QString& p_strObjeto, const QString& p_strPropiedad) const;
    int32_t lngNumero(const QString& p_strObjeto, const QString& p_strPropiedad) const;
    int32_t lngLongitudExterna(const QString& p_strObjeto, const QString& p_strPropiedad) const;
    int32_t lngLongitudSalida(const QString& p_strObjeto, const QString& p_strPropiedad) const;
    // DES_EUS for the language "E" (trimmed, any case), DES_CAS otherwise.
    QString strDescripcion(const QString& p_strObjeto, const QString& p_strPropiedad, const QString& p_strIdioma) const;
    // Empties the list and fills it with the object's property names as stored, in ORDEN order; an
    // object that is not defined leaves the list as it was.
    void ObtenerListaPropiedades(const QString& p_strObjeto, vb::Collection& p_Lista) const;

    // The library's version and the folder it was loaded from (the program folder).
    int16_t VersionMajor() const;
    int16_t VersionMinor() const;
    int16_t VersionRevision() const;
    QString VersionPath() const;

    // ---- Instances -----------------------------------------------------------------------------
    // Empties the collection and fills it as a new instance at the typed defaults. False for an
    // object that is not defined (the collection is then left untouched).
    bool booCrearObjeto(const QString& p_strObjeto, vb::Collection& p_Objeto) const;
    // A new instance made without any box, for a caller that makes many instances of the object by
    // copying it; nothing when the object is not defined or booCrearObjeto would show a box (the
    // caller then makes each instance with booCrearObjeto and its boxes).
    vb::CollectionPtr PlantillaObjeto(const QString& p_strObjeto) const;
    // The memory type, length (NUM) and decimals of a property read without any box, for a caller
    // that resolves them once for many instances; nothing when strTipoMemoria, lngNumero or
    // intDecimales would show a box (the caller then asks those at each instance).
    struct Atributos {
        QString strTipoMemoria;
        int32_t lngNumero = 0;
        int32_t intDecimales = 0;
    };
    std::optional<Atributos> AtributosSinCaja(const QString& p_strObjeto, const QString& p_strPropiedad) const;
    // Stores a copy of the value, moved to the end, when its kind is exactly the property's memory
    // kind (no conversion). A refused value shows why and leaves the property's value as it was.
    // Answers false, also when it stored the value.
    bool AsignarValor(const QString& p_strObjeto, const QString& p_strPropiedad, const QVariant& p_valor,
                      vb::Collection& p_Objeto) const;
    // Copies the property's value into p_valor when p_valor already holds a value of the property's
    // memory kind (e.g. qint32(0) for "LNG"); otherwise shows why and leaves it. Answers false.
    bool RecuperarValor(const QString& p_strObjeto, const QString& p_strPropiedad, QVariant& p_valor,
                        const vb::Collection& p_Objeto) const;
    // True when the value is 0 ("LNG", "CUR") or blank ("STR"); never for "BOO".
    bool booVacio(const QString& p_strObjeto, const QString& p_strPropiedad, const vb::Collection& p_Objeto) const;
    // True when the property is obligatory and empty.
    bool booErrorDatoObligatorio(const QString& p_strObjeto, const QString& p_strPropiedad,
                                 const vb::Collection& p_Objeto) const;
    // True with p_strKey = "K_" + counter when the property has a counter; p_strKey kept otherwise.
    bool booContador(const QString& p_strObjeto, const QString& p_strPropiedad, const vb::Collection& p_Objeto,
                     QString& p_strKey) const;
    // Empties the list and adds, per property in ORDEN order, a collection of "PROPIEDAD" (name,
    // upper-cased), "DESCRIPCION" (in the language) and "VALOR" (the value as text, trimmed).
    QVariant ListaValores(const QString& p_strObjeto, const vb::Collection& p_Valores, vb::Collection& p_Lista,
                          const QString& p_strIdioma) const;

    // ---- Formatted values ----------------------------------------------------------------------
    // Adds the screen (print) form, or the file form, of every property with a counter to the
    // collection under "K_" + counter (the alternative counter when asked for).
    bool booObtenerMAC_IMP(const vb::Collection& p_ValoresObjeto, const QString& p_strNombreObjeto,
                           vb::Collection& p_MAC_IMP, bool p_booUtilizarContadorAlternativo = false,
                           const QString& p_strIdioma = QStringLiteral("C")) const;
    bool booObtenerMAC_FIC(const vb::Collection& p_ValoresObjeto, const QString& p_strNombreObjeto,
                           vb::Collection& p_MAC_FIC, const QVariant& p_booUtilizarContadorAlternativo = false) const;
    // The file form's properties of the object asked once, without any box, for a caller that writes
    // many instances (clsDefinicionObjeto::CamposMAC_FIC); nothing when the object is not defined or
    // asking would show a box. The answer holds while the definitions stay as they are.
    using CamposFIC = std::vector<clsDefinicionObjeto::CampoFIC>;
    std::optional<CamposFIC> CamposMAC_FIC(const QString& p_strNombreObjeto,
                                           bool p_booUtilizarContadorAlternativo = false) const;
    // booObtenerMAC_FIC with the properties so asked: the same values, keys and boxes.
    bool booObtenerMAC_FIC(const CamposFIC& p_Campos, const vb::Collection& p_ValoresObjeto,
                           const QString& p_strNombreObjeto, vb::Collection& p_MAC_FIC) const;

    // ---- Box numbers, box tables, XML variables, copies and dumps -------------------------------
    // Writes p_strRuta/TZK_<object>.TXT anew: "name=value" per property, CR LF line ends. Shows nothing.
    void MostrarValoresObjeto(const QString& p_strRuta, const vb::Collection& p_Valores,
                              const QString& p_strObjeto) const;
    // The object and property of a box number; false (and both texts empty) when no property has it.
    bool booObtenerObjetoyPropiedadPorPartida(int32_t p_lngPartida, QString& p_strObjeto,
                                              QString& p_strPropiedad) const;
    bool booExisteNumeroPartida(int32_t p_lngPartida) const;
    // Makes the destination a copy of the origin instance, property by property.
    bool booCopiarObjeto(const QString& p_strObjeto, const vb::Collection& p_ObjOrigen,
                         vb::Collection& p_objDestino) const;
    // Adds a copy of the origin collection's instance p_strObjeto to the destination under that key.
    bool booAgregarObjeto_Col(const QString& p_strObjeto, const vb::Collection& p_colObjetosOrigen,
                              vb::Collection& p_colObjetosDestino) const;
    // Adds a new instance of every defined object to the collection under the object's name.
    bool booAgregarObjetos(vb::Collection& p_colDestino) const;
    int32_t lngNumObjetos() const;
    // The name of the definition at the 1-based position; "" out of range.
    QString strNombreObjeto(int32_t p_lngNum) const;
    // Items "CAMPO" and "VAR_XML" of every property with an XML variable, in ORDEN order; none when
    // the object is not defined.
    vb::CollectionPtr colObtenerCamposVariableXML(const QString& p_strObjeto) const;
    // Writes "($" + declaration as "0000" + "$" + VARIABLE + "$)" into every property with an XML
    // variable.
    bool booAsignarVariablesXML(const QString& p_strObjeto, int32_t p_lngDeclaracion,
                                vb::Collection& p_colObjeto) const;
    // Adds the instance's non-empty box values to the table ("PARTIDA", "VALOR" under "K_" + box);
    // text properties only with p_booTexto.
    bool booObtenerTablaPartidas(const vb::Collection& p_ValoresObjeto, const QString& p_strNombreObjeto,
                                 vb::Collection& p_TablaPartidas, bool p_booTexto = false) const;
    // Adds one property's box value to the table; a text property adds nothing.
    bool booAgregarItemTablaPartidas(int16_t p_lngPartida, const QString& p_strObjeto, const QString& p_strPropiedad,
                                     const vb::Collection& p_colValoresObjeto, vb::Collection& p_colPartidas) const;

    const vb::Componente& Componente() const { return m_componente; }

    // ---- Fixed definitions -------------------------------------------------------------------------
    // Between FijarDefiniciones and SoltarDefiniciones (as many of one as of the other) the caller
    // guarantees that no definition changes, as while the rows of an import are stored or a print
    // job runs: what is asked of an object again and again is then read once, where reading it shows
    // no box (the memory type, box number and obligatory mark of a property, the object's property
    // list, its new instance and its file-form properties); what would show a box is asked afresh
    // each time, with its box. A new load, or another Objetos collection, starts afresh.
    void FijarDefiniciones() const;
    void SoltarDefiniciones() const;

private:
    using DefinicionPtr = std::shared_ptr<clsDefinicionObjeto>;
    // The definition of an object; raises when it is not defined.
    DefinicionPtr Definicion(const QString& p_strObjeto) const;
    bool booCrearDefinicionObjeto(const QString& p_strNombre, const vb::Collection& p_Propiedades);
    bool booAgregarIndice(int32_t p_lngPartida, const QString& p_strObjeto, const QString& p_strPropiedad);
    // The property's memory type, or none (after the boxes of the look-up) when the object is not defined.
    std::optional<QString> strTipoMemoriaDefinido(const QString& p_strObjeto, const QString& p_strPropiedad,
                                                  const QString& p_strTitulo) const;
    // Asks the definition of the object, under the member's title. In two steps (the look-up, then
    // the question), a failed look-up shows a second box for asking no definition; in one step it
    // shows one box.
    template <class T, class F>
    T Consultar(const QString& p_strObjeto, const QString& p_strTitulo, bool p_booDosPasos, T p_Defecto, F f) const;

    // The memory type of a property and the kind of value it admits (QMetaType id; 0 any).
    struct TipoFijado {
        QString strTipo;
        int intTipoValor = 0;
    };
    // What has been read of one object while the definitions are fixed; an empty optional is an
    // answer that would show a box.
    struct ObjetoFijado {
        DefinicionPtr definicion; // null when the object is not defined
        QHash<QString, TipoFijado> tipos;
        QHash<QString, std::optional<int32_t>> partidas;
        QHash<QString, std::optional<bool>> obligatorios;
        QHash<QString, std::optional<int32_t>> numeros;
        // Texts of columns, by column and property: trimmed and upper-cased, or as stored.
        QHash<QString, QHash<QString, std::optional<QString>>> columnas;
        std::optional<std::optional<vb::Collection>> lista;
        std::optional<vb::CollectionPtr> plantilla;        // null inside: made with its boxes
        std::optional<std::optional<CamposFIC>> campos[2]; // by the alternative counter
    };
    // What has been read of the object while the definitions are fixed; null when they are not.
    ObjetoFijado* Fijado(const QString& p_strObjeto) const;
    // The memory type of the property read without any box while the definitions are fixed, once;
    // nothing when not fixed or when reading it would show a box (it is then asked with its boxes).
    const TipoFijado* TipoMemoriaFijado(const QString& p_strObjeto, const QString& p_strPropiedad) const;
    void OlvidarFijados() const;
    // The text of the column of the property (trimmed and upper-cased when `limpia`) read once while
    // the definitions are fixed; null when they are not or when reading it would show a box.
    const QString* ColumnaFijada(const QString& p_strObjeto, const QString& p_strPropiedad, const QString& p_strColumna,
                                 bool p_booLimpia) const;

    vb::Componente m_componente;
    vb::CollectionPtr colIndicePartidas = vb::Collection::New();
    mutable int m_intFijaciones = 0;
    mutable const vb::Collection* m_ObjetosFijados = nullptr; // the Objetos the answers were read from
    mutable QHash<QString, std::shared_ptr<ObjetoFijado>> m_Fijados;
    // The object asked last, and its name as asked: callers ask about one object many times in a row.
    mutable QString m_strUltimoObjeto;
    mutable ObjetoFijado* m_UltimoObjeto = nullptr;
};

} // namespace DKDOC_GOBJ
