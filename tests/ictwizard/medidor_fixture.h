#pragma once
// Certavo in a suite of its own with the emulated meter on COM1.
#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "emulator/meter_emulator.h"
#include "meter/protocolo.h"
#include "tests/ictwizard/certavo_fixture.h"

namespace certavotest {

class CertavoConMedidor : public ::testing::Test {
protected:
    // The meter, unpaced, holding this image as bank 25.
    void Conectar(const std::vector<std::uint8_t>& banco25)
    {
        emu.SetPaced(false);
        emu.LoadBank(25, banco25);
        // The suite first: it gives the run its own lock folder.
        app = std::make_unique<Certavo>("[VARIOS]\r\nPuerto=COM1\r\nPrimeraVez=NO\r\n");
        ASSERT_TRUE(emu.Start());
        setenv("KVR_COM1", emu.PtyPath().c_str(), 1);
    }
    void TearDown() override
    {
        app.reset();
        Desconectar_Medidor();
        emu.Stop();
        unsetenv("KVR_COM1");
    }

    kvremu::MeterEmulator emu;
    std::unique_ptr<Certavo> app;
};

} // namespace certavotest
