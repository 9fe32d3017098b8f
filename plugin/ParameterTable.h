#pragma once

// One row of the plug-in's parameter table.
struct ParamSpec {
  enum Kind { kBool, kInt, kDouble, kNone };
  int id;
  const char* name;  // display name
  Kind kind;
  double defaultValue, minValue, maxValue, step;
  const char* unit;
  double shape;
  const char* displayTexts[4];  // for values 0..3 of lists; bools get "off"/"on"
  bool writable, meta, globalMeta;
  int group;  // control group of the parameter's controls, 0 for none
};

// The 63 rows in id order.
const ParamSpec& GetParamSpec(int id);
