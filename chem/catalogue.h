#pragma once

// The built-in buffer systems. Buffer records and project files store a system by its row
// index, so the rows must never be reordered, removed or inserted in the middle.

#include "core/ustring.h"

#include <array>
#include <string_view>

namespace qorva {

// How the two stock solutions of a row relate to the conjugate pair. The recipe needs this to
// hand the protonated and deprotonated shares to the right stock: a pair can list its base
// form first, and some rows titrate the weak component with a strong acid or base instead of
// mixing both forms.
enum class ComponentRoles {
    AcidBase,           // first stock is the acid form, second the base form
    BaseAcid,           // first stock is the base form, second the acid form
    WeakAcidStrongBase, // first stock is the weak acid, second sodium hydroxide
    WeakBaseStrongAcid, // first stock is the weak base, second hydrochloric acid
};

struct BufferSystem {
    std::string_view name;
    double pKa;          // at 25 °C
    double pKaPerDegree; // dpKa/dT per °C
    int charge;          // charge number of the protonated form: -1, 0 or +1
    std::string_view firstComponent;
    std::string_view secondComponent;
    ComponentRoles roles;
};

inline constexpr int kSystemCount = 21;

// Rows in index order: rising pKa as first listed; rows 8 and 9 and rows 10 to 12 keep that order
// although their revised pKa no longer rise. pKa and slope are thermodynamic values at 25 °C and
// zero ionic strength; rows with a comment were revised from the source named there, the others
// agree with the evaluated literature within 0.03 in pKa and 0.003 per °C.
inline constexpr std::array<BufferSystem, kSystemCount> kBufferSystems{{
    {"Maleic acid / sodium hydrogen maleate", 2.00, 0.0, 0, "Maleic acid",
     "Sodium hydrogen maleate", ComponentRoles::AcidBase},
    {"Phosphoric acid / sodium dihydrogen phosphate", 2.15, 0.0044, 0, "Phosphoric acid",
     "Sodium dihydrogen phosphate", ComponentRoles::AcidBase},
    {"Chloroacetic acid / sodium chloroacetate", 2.88, 0.0023, 0, "Chloroacetic acid",
     "Sodium chloroacetate", ComponentRoles::AcidBase},
    {"Formic acid / sodium formate", 3.75, 0.0, 0, "Formic acid", "Sodium formate",
     ComponentRoles::AcidBase},
    // Slope: Kettler, Wesolowski & Palmer, J. Solution Chem. 1995 (ionization enthalpy 0.3 kJ/mol).
    {"Benzoic acid / sodium benzoate", 4.20, -0.0002, 0, "Benzoic acid", "Sodium benzoate",
     ComponentRoles::AcidBase},
    {"Acetic acid / sodium acetate", 4.76, -0.0002, 0, "Acetic acid", "Sodium acetate",
     ComponentRoles::AcidBase},
    // Vega & Bates, Anal. Chem. 1976.
    {"2-(N-morpholino)ethanesulfonic acid / MES, sodium salt", 6.270, -0.011, 0,
     "2-(N-morpholino)ethanesulfonic acid", "MES, sodium salt", ComponentRoles::AcidBase},
    // Slope: Roy et al., J. Biophys. Chem. 2014 (ionization enthalpy 28.27 kJ/mol).
    {"Bis tris / hydrochloric acid", 6.46, -0.0166, 1, "Bis tris", "Hydrochloric acid",
     ComponentRoles::WeakBaseStrongAcid},
    // Roy et al., J. Chem. Eng. Data 1997.
    {"ACES, free acid / sodium hydroxide", 6.847, -0.02, 0, "ACES, free acid", "Sodium hydroxide",
     ComponentRoles::WeakAcidStrongBase},
    // Goldberg, Kishore & Lennen, J. Phys. Chem. Ref. Data 2002.
    {"ADA, disodium salt / ADA, hydrogen sodium salt", 6.844, -0.0072, -1, "ADA, disodium salt",
     "ADA, hydrogen sodium salt", ComponentRoles::BaseAcid},
    {"Sodium dihydrogen phosphate / disodium hydrogen phosphate", 7.20, -0.0028, -1,
     "Sodium dihydrogen phosphate", "Disodium hydrogen phosphate", ComponentRoles::AcidBase},
    // Vega & Bates, Anal. Chem. 1976.
    {"BES, free acid / BES, sodium salt", 7.187, -0.016, 0, "BES, free acid", "BES, sodium salt",
     ComponentRoles::AcidBase},
    // Roy et al., J. Solution Chem.
    {"MOPS, free acid / MOPS, sodium salt", 7.18, -0.011, 0, "MOPS, free acid", "MOPS, sodium salt",
     ComponentRoles::AcidBase},
    // Vega & Bates, Anal. Chem. 1976; Roy et al., J. Chem. Eng. Data 1997.
    {"TES, free acid / TES, sodium salt", 7.550, -0.02, 0, "TES, free acid", "TES, sodium salt",
     ComponentRoles::AcidBase},
    // Vega & Bates, Anal. Chem. 1976.
    {"HEPES, free acid / HEPES, sodium salt", 7.565, -0.014, 0, "HEPES, free acid",
     "HEPES, sodium salt", ComponentRoles::AcidBase},
    {"Tris, free base / Tris hydrochloride", 8.06, -0.028, 1, "Tris, free base",
     "Tris hydrochloride", ComponentRoles::BaseAcid},
    {"Tricine, free acid / sodium hydroxide", 8.26, -0.021, 0, "Tricine, free acid",
     "Sodium hydroxide", ComponentRoles::WeakAcidStrongBase},
    // Roy et al. 2006 (8.333 at 25 °C, 8.156 at 37 °C).
    {"Bicine, free acid / sodium hydroxide", 8.333, -0.0148, 0, "Bicine, free acid",
     "Sodium hydroxide", ComponentRoles::WeakAcidStrongBase},
    // Slope: Roy et al., J. Chem. Eng. Data 1997.
    {"CHES, free acid, solid / sodium hydroxide", 9.41, -0.0232, 0, "CHES, free acid, solid",
     "Sodium hydroxide", ComponentRoles::WeakAcidStrongBase},
    {"Ethanolamine / ethanolamine hydrochloride", 9.50, -0.029, 1, "Ethanolamine",
     "Ethanolamine hydrochloride", ComponentRoles::BaseAcid},
    // Slope: Roy et al., J. Chem. Thermodyn. 1997.
    {"CAPS, free acid / sodium hydroxide", 10.51, -0.0283, 0, "CAPS, free acid", "Sodium hydroxide",
     ComponentRoles::WeakAcidStrongBase},
}};

// The row at index, or nullptr for any index outside 0..kSystemCount-1.
constexpr const BufferSystem* bufferSystem(int index) noexcept {
    return (index >= 0 && index < kSystemCount) ? &kBufferSystems[static_cast<std::size_t>(index)]
                                                : nullptr;
}

// The row's name; a buffer without a valid system keeps showing its own name (fallback).
UString systemName(int index, std::string_view fallback);

// "<name> with pKa <pKa, trimmed to at most 2 decimals>", or "" outside the catalogue, which is
// how list builders know where to stop.
UString systemDescription(int index);
// The same text for a pKa other than the catalogue's (a buffer loaded with the pKa it was made
// with).
UString systemDescription(std::string_view name, double pKa);

// The slope row index had before the catalogue was revised. Buffers saved before they stored
// their slope were calculated with it, and must keep mixing the same recipe.
double earlierPkaPerDegree(int index) noexcept;

} // namespace qorva
