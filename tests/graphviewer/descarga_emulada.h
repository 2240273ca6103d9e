/*
 * Builds a running meter and the program together from one fixture text. The constructor turns the
 * text into two bank images, starts the emulator and points KVR_COM9 at its pseudo-terminal, which
 * the configuration's Puerto=COM9 then leads to. Descargar presses the toolbar button, and the
 * emulator's request log shows what was read. The download windows are globals, so only one
 * instance may live at a time.
 */
#pragma once
// Trazeo with its download windows and an emulated meter on COM9.
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

#include "common/rutas.h"
#include "emulator/graph_fixture.h"
#include "emulator/meter_emulator.h"
#include "graphdata/descarga.h"
#include "graphdata/ventana_descarga.h"
#include "graphviewer/globales.h"
#include "tests/graphviewer/trazeo_fixture.h"

namespace tztest {

struct Descarga_Emulada {
    explicit Descarga_Emulada(const std::string& fixture, kvremu::Identification id = {})
        : app(Configuracion())
    {
        const Graficas_Fixture f = Leer_Fixture_Graficas(fixture);
        emu.SetIdentification(id);
        emu.LoadBank(Banco_Graficas, Imagen_Banco28(f));
        emu.LoadBank(Banco_Bus, Imagen_Bus_Familia(f));
        emu.SetPaced(false);
        EXPECT_TRUE(emu.Start());
        setenv("KVR_COM9", emu.PtyPath().c_str(), 1);
        VentanaDescargaGraficas = new TVentanaDescargaGraficas(nullptr, Fichero_Idioma);
        HVentanaEspera = new THVentanaEspera(nullptr, Fichero_IdiomaComun);
    }
    // The windows go first, while app and emu still exist, since members are destroyed after this
    // body.
    ~Descarga_Emulada()
    {
        delete VentanaDescargaGraficas;
        VentanaDescargaGraficas = nullptr;
        delete HVentanaEspera;
        HVentanaEspera = nullptr;
        emu.Stop();
        unsetenv("KVR_COM9");
    }
    static Opciones Configuracion()
    {
        Opciones o;
        o.configuracion = "[VARIOS]\r\nPuerto=COM9\r\nPrimeraVezTZ=NO\r\nRecordar_Conexion=NO\r\n";
        return o;
    }
    // Reads below Inicio_Registros are left out, so the count covers the record area alone.
    int Lecturas_Banco28() const
    {
        int n = 0;
        for (const kvremu::Request& r : emu.Requests())
            n += r.kind == kvremu::Request::MemoryRead && r.bank == Banco_Graficas && r.address >= Inicio_Registros;
        return n;
    }
    void Descargar() { app.principal->ToolButton_DescargarClick(nullptr); }

    kvremu::MeterEmulator emu;
    Trazeo app;
};

} // namespace tztest
