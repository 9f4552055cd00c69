// A declaration of a print job: what it owns and what Terminar releases.
#include "RegistrosTrabajo.h"

namespace registros_trabajo {

using testing_support::MessageRecorder;

class DeclaracionTrabajo : public RegistrosTrabajo {};

TEST_F(DeclaracionTrabajo, ItsDeclarantAndGroupReferBackAndTerminarReleasesThem)
{
    MessageRecorder rec;
    auto d = NuevaDeclaracion();
    EXPECT_EQ(d->objDeclarante->objDeclaracion, d.get());
    EXPECT_EQ(d->objOperador->objDeclaracion, d.get());
    EXPECT_EQ(d->colValoresDeclarante(), d->objDeclarante->colValores);
    // Weak pointers watch the declarant and the group without owning them, so they expire only
    // when Terminar drops the last shared owner.
    std::weak_ptr<DKPRN_Trabajo::clsDeclarante> declarante = d->objDeclarante;
    std::weak_ptr<DKPRN_Trabajo::clsGrupoOperadores> grupo = d->objOperador;
    d->Terminar();
    EXPECT_TRUE(declarante.expired());
    EXPECT_TRUE(grupo.expired());
    EXPECT_EQ(d->objPresentacion, nullptr);
    EXPECT_EQ(d->colValoresDeclarante(), nullptr);
    // Terminar has to bear a second call without a message box: the fixture's destructor calls it
    // again on each declaration still in colDeclaraciones, this one included.
    d->Terminar();
    EXPECT_EQ(rec.Count(), 0);
}

} // namespace registros_trabajo
