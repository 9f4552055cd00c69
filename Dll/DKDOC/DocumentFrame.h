#pragma once
// What the three attached documents (the requirement response, the rectification writ and the appeal)
// share: their public variables, the person data the caller assigns, the window that shows them and the
// data members over one object instance, stored and loaded group by group through the named SQL
// connections of DED12.MDB. Each document is this frame over its own table of constants.
#include "DKDOC/IDocumento.h"
#include "vb/Collection.h"

#include <QString>
#include <cstdint>

namespace DKDOC {

// The constants that tell one document from another.
struct DocumentKind {
    const char* codigo;          // document code given to the library's start-up
    const char* objeto;          // object of the object manager, and its key in the document data
    const char* prefijo;         // prefix of its properties
    const char* prefijoPersona;  // prefix of the contributor's (appellant's) person properties
    const char* tabla;           // table of its rows, numbered by SECUENCIA
    const char* ventana;         // its main window
    const char* ventanaPersonas; // the persons window's name given to booValidar
    int32_t mensajeTitulo;       // message of group "CLS" that titles its validation boxes
    const char* const* grupos;   // data groups in load order, the two person groups last
    int numGrupos;
    bool booRecurso; // the appeal: bank account and appealed act checked, marks and organ for print
    // Titles of the members' error boxes.
    const char* tituloMostrar;
    const char* tituloNuevo;
    const char* tituloMEM_BAS;
    const char* tituloValidar;
    const char* tituloBAS_MEM;
    const char* tituloValores;
};

extern const DocumentKind kRequerimiento;
extern const DocumentKind kRectificacion;
extern const DocumentKind kRecurso;

class DocumentFrame : public IDocumento {
public:
    explicit DocumentFrame(const DocumentKind& p_Tipo);
    ~DocumentFrame() override;

    // Part of the interface; nothing reads it.
    bool booVariosModelos = false;
    // booValidar skips the exercise and the period; the header windows read it.
    bool booSinEjercicioyPeriodo = false;

    // The contributor's person data (p_booRepre False) or the representative's (True); a key takes
    // one value per document.
    void AsignarNIF(const QString& p_strValor, bool p_booRepre = false);
    void AsignarNombre(const QString& p_strValor, bool p_booRepre = false);
    void AsignarDomicilio(const QString& p_strValor, bool p_booRepre = false);
    void AsignarNumero(const QString& p_strValor, bool p_booRepre = false);
    void AsignarPiso(const QString& p_strValor, bool p_booRepre = false);
    void AsignarEscalera(const QString& p_strValor, bool p_booRepre = false);
    void AsignarPuerta(const QString& p_strValor, bool p_booRepre = false);
    void AsignarCPO(const QString& p_strValor, bool p_booRepre = false);
    void AsignarMunicipio(const QString& p_strValor, bool p_booRepre = false);
    void AsignarProvincia(const QString& p_strValor, bool p_booRepre = false);
    void AsignarTelefono(const QString& p_strValor, bool p_booRepre = false);
    void AsignarEmail(const QString& p_strValor, bool p_booRepre = false);

    bool booNuevo(vb::Collection& p_colDatos) override;
    bool booMEM_BAS(vb::Collection& p_colDatos, const QString& p_strIdioma, const QString& p_strConexion,
                    bool p_booAlta, bool p_booPersona) override;
    bool booBAS_MEM(vb::Collection& p_colDatos) override;
    // Checks the instance itself (not the document data) for the window p_strForm, the whole document
    // when it is empty; on failure p_strCampo names the property to put the focus on.
    bool booValidar(vb::Collection& p_colDatos, const QString& p_strIdioma, QString& p_strCampo,
                    const QString& p_strForm);
    // Turns the stored values into the printed ones: the period's and the organ's texts, the concept in
    // the language (and the appeal's marks into "X" or ""). The main window calls it before printing.
    void ObtenerValoresCalculados(vb::Collection& p_colDatos, const QString& p_strIdioma);

    const DocumentKind& Tipo() const { return m_tipo; }
    // The person data as the window receives them.
    const vb::CollectionPtr& colContribuyente() const { return m_colContribuyente; }
    const vb::CollectionPtr& colRepresentante() const { return m_colRepresentante; }

protected:
    // Starts the library, numbers the document, completes the person data, shows the main window
    // modally (when the windows' library has registered it) and shuts the library down.
    void Mostrar(const QString& p_strIdioma, const QString& p_strModelo, bool p_booPruebas);

private:
    void AsignarCampo(bool p_booRepre, const QString& p_strClave, const QString& p_strValor, const char* p_strTitulo);
    void lngCalcularSecuencia();
    // The first row of a new document, stored under a number that no other workstation holds.
    bool booInsertarNuevo(vb::Collection& p_colDatos, const QString& p_strConexion, bool& p_booDuplicado);
    // Stores one data group; False when it was not stored: p_booDuplicado says a duplicate key,
    // m_booSinFila an UPDATE that reached no row.
    bool booEjecutarGrupo(vb::Collection& p_colDatos, const QString& p_strConexion, bool p_booAlta,
                          bool& p_booDuplicado);
    void AsignarSecuencia(vb::Collection& p_colDatos);
    void BooleanToCheck(const QString& p_strPropiedad, vb::Collection& p_Instancia);
    QString Propiedad(const char* p_strSufijo) const;

    const DocumentKind& m_tipo;
    bool m_booSinFila = false;
    vb::CollectionPtr m_colContribuyente;
    vb::CollectionPtr m_colRepresentante;
    bool m_booContribuyente = false;
    bool m_booRepresentante = false;
    // The model given to the show member; read by the appeal's print values.
    QString m_strModelo;
};

} // namespace DKDOC
