// The XML binding layer in one include: what record declarations and loaders need.
#pragma once

#include "xmlbind/binding.h"
#include "xmlbind/compact_list.h"
#include "xmlbind/compact_text.h"
#include "xmlbind/member_binding.h"
#include "xmlbind/primitive_binding.h"
#include "xmlbind/read_lint.h"
#include "xmlbind/value_text.h"
#include "xmlbind/vector_binding.h"
