#include "qxapi/script/primitive_builders.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "qxapi/script/kernel.h"
#include "qxapi/script/run_meter.h"

int64_t parseWrappedInteger(const std::string& text) {
  size_t i = 0;
  const size_t n = text.size();
  while (i < n && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  uint64_t magnitude = 0;
  for (; i < n && text[i] >= '0' && text[i] <= '9'; ++i) {
    magnitude = magnitude * 10u + static_cast<uint64_t>(text[i] - '0');
  }
  return static_cast<int64_t>(negative ? 0u - magnitude : magnitude);
}

namespace {

// Storage of a value of type T made by `destroy`: the node's own when it
// already holds one, else a fresh allocation (an older value of another
// maker is released first).
template <typename T>
T* storage(QX_Instruction* node, QX_InstructionDestroyCallback destroy) {
  if (node->value != nullptr && node->destroyCallback == destroy) {
    return static_cast<T*>(node->value);
  }
  if (node->value != nullptr && node->destroyCallback != nullptr) {
    node->destroyCallback(node->destroyData, node);
  }
  T* fresh = new T();
  node->value = fresh;
  if (node->destroyCallback == nullptr) node->destroyCallback = destroy;
  return fresh;
}

template <typename T>
void destroyValue(QX_Instruction* node) {
  if (node == nullptr || node->value == nullptr) return;
  delete static_cast<T*>(node->value);
  node->value = nullptr;
}

template <typename T>
QX_ServerResult build(QX_Instruction* node, QX_InstructionDestroyCallback destroy, T v) {
  if (node != nullptr) *storage<T>(node, destroy) = v;
  return QX_ServerResult{};
}

}  // namespace

QX_ServerResult QX_PrimitiveIntCallback(QX_ServerMethod*, QX_InstructionBlock*, QX_Instruction*,
                                        QX_Instruction* value) {
  if (value == nullptr) return {};
  return build(value, QX_IntDestroyCallback,
               static_cast<int32_t>(parseWrappedInteger(value->name)));
}

QX_ServerResult QX_PrimitiveCharCallback(QX_ServerMethod*, QX_InstructionBlock*, QX_Instruction*,
                                         QX_Instruction* value) {
  if (value == nullptr) return {};
  return build(value, QX_CharDestroyCallback,
               static_cast<int8_t>(value->name.empty() ? 0 : value->name[0]));
}

QX_ServerResult QX_PrimitiveFloatCallback(QX_ServerMethod*, QX_InstructionBlock*, QX_Instruction*,
                                          QX_Instruction* value) {
  if (value == nullptr) return {};
  double d = std::atof(value->name.c_str());
  // Out of float's range the narrowing is undefined: saturate to infinity.
  if (std::isfinite(d) && std::fabs(d) > FLT_MAX) d = d > 0 ? HUGE_VAL : -HUGE_VAL;
  return build(value, QX_FloatDestroyCallback, static_cast<float>(d));
}

QX_ServerResult QX_PrimitiveDoubleCallback(QX_ServerMethod*, QX_InstructionBlock*, QX_Instruction*,
                                           QX_Instruction* value) {
  if (value == nullptr) return {};
  double d = 0.0;
  std::istringstream in(value->name);
  in >> d;  // 0 when no number can be read
  return build(value, QX_DoubleDestroyCallback, d);
}

QX_ServerResult QX_PrimitiveStringCallback(QX_ServerMethod*, QX_InstructionBlock* block,
                                           QX_Instruction*, QX_Instruction* value) {
  if (value == nullptr) return {};
  std::string* text = static_cast<std::string*>(value->value);
  if (text == nullptr || value->destroyCallback != QX_StringDestroyCallback) {
    if (text != nullptr && value->destroyCallback != nullptr) {
      value->destroyCallback(value->destroyData, value);
    }
    QX_KernelCPU* kernel = block != nullptr ? block->getKernelCPU() : nullptr;
    text = newScriptText(kernel != nullptr ? &kernel->getRunMeter() : nullptr);
    value->value = text;
    if (value->destroyCallback == nullptr) value->destroyCallback = QX_StringDestroyCallback;
  }
  // Refused over the kernel's budget: the text stays as it was.
  writeScriptText(text, value->name.data(), value->name.size(), false);
  return {};
}

QX_ServerResult QX_PrimitiveBooleanCallback(QX_ServerMethod*, QX_InstructionBlock*, QX_Instruction*,
                                            QX_Instruction* value) {
  if (value == nullptr) return {};
  return build(value, QX_BooleanDestroyCallback, static_cast<uint8_t>(isText(value->name, "true")));
}

QX_ServerResult QX_PrimitiveByteCallback(QX_ServerMethod*, QX_InstructionBlock*, QX_Instruction*,
                                         QX_Instruction* value) {
  if (value == nullptr) return {};
  const auto low = static_cast<uint32_t>(parseWrappedInteger(value->name));
  return build(value, QX_ByteDestroyCallback, static_cast<int8_t>(low & 0xffu));
}

QX_ServerResult QX_PrimitiveShortCallback(QX_ServerMethod*, QX_InstructionBlock*, QX_Instruction*,
                                          QX_Instruction* value) {
  if (value == nullptr) return {};
  const auto low = static_cast<uint32_t>(parseWrappedInteger(value->name));
  return build(value, QX_ShortDestroyCallback, static_cast<int16_t>(low & 0xffffu));
}

QX_ServerResult QX_PrimitiveLongCallback(QX_ServerMethod*, QX_InstructionBlock*, QX_Instruction*,
                                         QX_Instruction* value) {
  if (value == nullptr) return {};
  return build(value, QX_LongDestroyCallback, parseWrappedInteger(value->name));
}

QX_ServerResult QX_PrimitiveVoidCallback(QX_ServerMethod*, QX_InstructionBlock*, QX_Instruction*,
                                         QX_Instruction*) {
  std::fputs("void initialization: NULL\n", stdout);
  return {};
}

void QX_IntDestroyCallback(void*, QX_Instruction* node) { destroyValue<int32_t>(node); }
void QX_CharDestroyCallback(void*, QX_Instruction* node) { destroyValue<int8_t>(node); }
void QX_FloatDestroyCallback(void*, QX_Instruction* node) { destroyValue<float>(node); }
void QX_DoubleDestroyCallback(void*, QX_Instruction* node) { destroyValue<double>(node); }
void QX_StringDestroyCallback(void*, QX_Instruction* node) {
  if (node == nullptr || node->value == nullptr) return;
  deleteScriptText(static_cast<std::string*>(node->value));
  node->value = nullptr;
}
void QX_BooleanDestroyCallback(void*, QX_Instruction* node) { destroyValue<uint8_t>(node); }
void QX_ByteDestroyCallback(void*, QX_Instruction* node) { destroyValue<int8_t>(node); }
void QX_ShortDestroyCallback(void*, QX_Instruction* node) { destroyValue<int16_t>(node); }
void QX_LongDestroyCallback(void*, QX_Instruction* node) { destroyValue<int64_t>(node); }

void QX_VoidDestroyCallback(void*, QX_Instruction* node) {
  if (node != nullptr) node->value = nullptr;
}
