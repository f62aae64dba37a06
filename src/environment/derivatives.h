// The derivative databases: the chip variants the environment offers per
// target family, imported from the medium's CSV files, the staging profile
// and the built-in tables, one registry key per family.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/features.h"
#include "environment/registry_writer.h"

namespace environment {

// One 8051-family, 80C51MX, 80C251 or XA derivative. Paths are relative to
// the installation directory.
struct DerivativeEntry {
  std::string Name;
  std::string Generic;
  std::string Company;
  std::string MicroRef;
  std::string TargetName;
  std::string DllName;
  std::uint16_t EditionFlags = 0;  // bit 0 Philips edition, bit 1 Infineon edition
  std::string Hidden;
  std::string IntRAMSize;
  std::string IncFile;
  std::string MicroDef;
};

// A built-in row, as the tables below hold it (Hidden is always "No").
struct BuiltInDerivative {
  const char* name;
  const char* generic;
  const char* company;
  const char* microRef;
  const char* targetName;
  std::uint16_t flags;
  const char* intRamSize;
  const char* incFile;
  const char* dllName;
  const char* microDef;
};

extern const BuiltInDerivative kBuiltIn8051[38];
extern const BuiltInDerivative kBuiltIn251Xa[5];
DerivativeEntry EntryOf(const BuiltInDerivative& row);

// One STC (MRK) derivative of the built-in table.
struct StcSegment {
  std::uint32_t address;
  std::uint32_t size;
};
struct StcIndirectRegister {
  char viewName[80];
  std::uint32_t address;
  std::uint32_t data;
  std::uint32_t segmentCount;
  StcSegment segments[10];
};
struct StcVector {
  char name[80];
  std::uint32_t address;
};
struct StcDerivative {
  char Name[80];
  char Family[80];
  char IncFile[260];
  char IndirectIncFile[260];
  char ROMLibFile[260];
  char DescFile[260];
  std::uint32_t CodeSize, CodeStart, DataStart, IDataStart, BitStart, RAMSize;
  std::uint32_t ramSegmentCount;
  StcSegment ramSegments[10];
  std::uint32_t ROM1_EROM0;
  std::uint32_t EEPROMSIZE;
  std::uint32_t indirectCount;
  StcIndirectRegister indirect[4];
  std::uint32_t vectorCount;
  StcVector vectors[10];
  std::uint32_t Code;
};

extern const StcDerivative kStcDerivatives[2];

// Which derivatives the edition the feature words announce offers, by their
// edition flags.
bool IncludeForEdition(core::FeatureWords words, std::uint16_t flags);

// Appends one entry per line of the CSV file whose column 11 equals
// `family` (without regard to case) and whose column 22 is not empty.
void LoadDerivativeCsv(const std::string& family, const std::string& path,
                       std::vector<DerivativeEntry>& list);

// The values of one derivative, into its open subkey.
void WriteDerivativeValues(const WriteKey& key, const DerivativeEntry& entry);

// The "Simulators" key: the staged simulator sections, HF.csv's 80C51 rows
// (or the built-in table), its 80C51MX rows and the 80C251/XA rows. False
// when the key itself cannot be created (the caller reports it).
bool RegisterSimulators(core::FeatureWords words);

// The ST5 and ST7 families from HFST5.csv and HFST7.csv, and the STC family
// from its built-in table. They report nothing.
void ImportSt5Derivatives();
void ImportSt7Derivatives();
void RegisterStcDerivatives();

}  // namespace environment
