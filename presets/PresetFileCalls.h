#pragma once

// The framework's program and bank files and preset slots, reached through
// these forwarders while the framework's file support is merged in: with the
// framework operations present they call them; without, a file action is
// refused (answers false) and a slot stays empty.
// TODO: call the framework directly once its preset files are on main.

template <class Plug>
bool CallSaveProgramAsFXP(Plug* plug, const char* path) {
  if constexpr (requires { plug->SaveProgramAsFXP(path); }) return plug->SaveProgramAsFXP(path);
  else return false;
}
template <class Plug>
bool CallSaveBankAsFXB(Plug* plug, const char* path) {
  if constexpr (requires { plug->SaveBankAsFXB(path); }) return plug->SaveBankAsFXB(path);
  else return false;
}
template <class Plug>
bool CallLoadProgramFromFXP(Plug* plug, const char* path) {
  if constexpr (requires { plug->LoadProgramFromFXP(path); }) return plug->LoadProgramFromFXP(path);
  else return false;
}
template <class Plug>
bool CallLoadBankFromFXB(Plug* plug, const char* path) {
  if constexpr (requires { plug->LoadBankFromFXB(path); }) return plug->LoadBankFromFXB(path);
  else return false;
}
template <class Plug>
void CallMakeDefaultPreset(Plug* plug, const char* name, int count) {
  if constexpr (requires { plug->MakeDefaultPreset(name, count); }) plug->MakeDefaultPreset(name, count);
}
template <class Plug>
void CallMakePresetFromBlob(Plug* plug, const char* name, const char* base64, int size) {
  if constexpr (requires { plug->MakePresetFromBlob(name, base64, size); })
    plug->MakePresetFromBlob(name, base64, size);
}
