// Compiled types as XML fragments, for a generator of documentation.
//
// Each operation appends one element to a text and answers that text. The caller supplies the XML declaration and the
// root element.
#pragma once

#include <string>

#include "compiler/model/records.h"

std::string& ZCLClass_ToXml(const ZCLClass& type, ZCLState& state, std::string& xml);
std::string& ZCLFunc_ToXml(const ZCLFunc& func, ZCLState& state, std::string& xml);
std::string& ZCLSignature_ToXml(const ZCLSignature& signature, ZCLState& state, std::string& xml);
std::string& ZCLVar_ToXml(const ZCLVar& var, ZCLState& state, std::string& xml);
