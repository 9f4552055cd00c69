#pragma once
// The main window over a program folder holding the shipped reference database, with a service
// installed behind one of its items: each test installs its service in Instalar and removes it in
// Desinstalar.
#include "Inicio/Mdi.h"
#include "support/StartupGlobalsFixture.h"
#include "support/TestEnv.h"

#include <QFile>
#include <gtest/gtest.h>
#include <memory>

class ServicioMdi : public testing_support::StartupGlobalsFixture {
protected:
    virtual void Instalar() = 0;
    virtual void Desinstalar() = 0;

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CreateGlobals(kMessages | kScreens));
        ASSERT_TRUE(QFile::copy(testing_support::ReferenceDatabase(), programa.file(QStringLiteral("REZIRE12.DOZ"))));
        g.strCarpetaTrabajo = dir.path();
        g.strRutaAplicacion = programa.path();
        Instalar();
        mdi = std::make_unique<DEKOR_2012_Inicio::Mdi>();
        mdi->strIdioma(QStringLiteral("C"));
        mdi->Load();
    }
    void TearDown() override
    {
        mdi.reset();
        Desinstalar();
        StartupGlobalsFixture::TearDown();
    }

    testing_support::ScratchDir programa;
    std::unique_ptr<DEKOR_2012_Inicio::Mdi> mdi;
};
