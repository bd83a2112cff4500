// Every error and warning of the compiler, written once: the names below and the table of texts derive from this list.
#pragma once

// X(name, code, level, text). A warning is shown when its level is not above the warning-level option.
// clang-format off
#define ZCL_DIAGNOSTICS(X) \
    X(ZCL_ERR_End_Of_File, 1200, 0, "Unexpected End of file") \
    X(ZCL_ERR_Unexpected_Token, 1201, 0, "Unexpected token") \
    X(ZCL_ERR_General_Parser_Error, 1202, 0, "General Parser Error") \
    X(ZCL_ERR_Function_Already_Defined, 1203, 0, "Function already defined") \
    X(ZCL_ERR_Function_Typeless_Conflict, 1204, 0, "Function redefined, typeless 'var' conflict") \
    X(ZCL_ERR_Function_Const_Conflict, 1205, 0, "Function redefined, inconsistent use of 'const' modifier") \
    X(ZCL_ERR_Identifier_Already_Defined, 1206, 0, "Identifier already defined") \
    X(ZCL_ERR_Must_Return_Value, 1207, 0, "Function must return a value") \
    X(ZCL_ERR_Cannot_Return_Value, 1208, 0, "Function cannot return a value") \
    X(ZCL_ERR_Incompatible_Type, 1209, 0, "Incompatible type and no convertor found") \
    X(ZCL_ERR_Not_An_LValue, 1210, 0, "Expression is not a valid L-Value") \
    X(ZCL_ERR_Expression_Is_Constant, 1211, 0, "Expression is constant") \
    X(ZCL_ERR_Variable_Not_Initialized, 1212, 0, "Using variable without initialization") \
    X(ZCL_ERR_Undefined_Identifier, 1213, 0, "Undefined identifier") \
    X(ZCL_ERR_No_Matching_Function, 1214, 0, "Function undefined or no overload accepts the specified arguments") \
    X(ZCL_ERR_No_Return_Value_In_All_Cases, 1215, 0, "Function does not return a value in all cases") \
    X(ZCL_ERR_LValue_Is_Constant, 1216, 0, "L-Value is a constant") \
    X(ZCL_ERR_No_Copy_Constructor, 1217, 0, "Copy-constructor undefined, unable to copy object") \
    X(ZCL_ERR_Function_Not_Defined, 1218, 0, "Function declared but not defined") \
    X(ZCL_ERR_Constructor_Returns_Value, 1219, 0, "Constructor cannot return a value") \
    X(ZCL_ERR_Member_Function_Outside_Class, 1220, 0, "Class member function needs to be declared in a class") \
    X(ZCL_ERR_Cannot_Reimplement_Native, 1221, 0, "Cannot reimplement function from native type") \
    X(ZCL_ERR_Constructor_Is_Method, 1222, 0, "Constructors are methods, use 'method' keyword") \
    X(ZCL_ERR_Cannot_Call_Constructor, 1223, 0, "Cannot call constructor") \
    X(ZCL_ERR_Not_A_Constructor, 1224, 0, "Not a valid constructor") \
    X(ZCL_ERR_Method_Without_Object, 1225, 0, "Cannot call method without an object") \
    X(ZCL_ERR_Method_From_Function, 1226, 0, "Cannot call method from function") \
    X(ZCL_ERR_Import_Not_Supported, 1227, 0, "Import not supported by native type") \
    X(ZCL_ERR_Not_An_Object, 1228, 0, "Need an object left from '.'") \
    X(ZCL_ERR_Variable_In_Native_Type, 1229, 0, "Variable declaration not allowed for native type") \
    X(ZCL_ERR_Incomplete_Argument_List, 1230, 0, "Incomplete argument list") \
    X(ZCL_ERR_Break_Without_Loop, 1231, 0, "Break / continue without for / while / switch") \
    X(ZCL_ERR_Expression_Without_LValue, 1232, 0, "Expression without an L-Value") \
    X(ZCL_ERR_Convertor_Requires_Type, 1233, 0, "Convertor method requires return type") \
    X(ZCL_ERR_Convertor_Is_Method, 1234, 0, "Convertors are methods, use 'method' keyword") \
    X(ZCL_ERR_Convertor_Has_Arguments, 1235, 0, "Convertor cannot have arguments") \
    X(ZCL_ERR_Default_Not_Last, 1236, 0, "Default must appear last in switch statement") \
    X(ZCL_ERR_Case_Requires_Constant, 1237, 0, "Case requires constant expression") \
    X(ZCL_ERR_Typeof_Typeless, 1238, 0, "Operator typeof cannot evaluate typeless 'var'") \
    X(ZCL_ERR_Class_Without_Body, 1239, 0, "Class does not have a body") \
    X(ZCL_ERR_Invalid_Character_Literal, 1240, 0, "Invalid character literal") \
    X(ZCL_ERR_Not_An_Array, 1241, 0, "Identifier is not an array") \
    X(ZCL_ERR_Missing_Semicolon, 1242, 0, "Missing ';' at end of statement") \
    X(ZCL_ERR_Class_Without_Constructor, 1243, 0, "Class does not define any constructor") \
    X(ZCL_ERR_Mixing_Class_And_Interface, 1244, 0, "Mixing usage of 'class' and 'interface' keywords") \
    X(ZCL_ERR_Inherited_Method_Not_Implemented, 1245, 0, "Inherited method not implemented") \
    X(ZCL_ERR_Method_Definition_Not_Allowed, 1246, 0, "Method definition not allowed for this type") \
    X(ZCL_ERR_Not_A_Class, 1247, 0, "Type is not a class") \
    X(ZCL_ERR_Function_Modifier_Conflict, 1248, 0, "Function redefined, inconsistent modifiers") \
    X(ZCL_ERR_Function_Type_Conflict, 1249, 0, "Function redefined, inconsistent types") \
    X(ZCL_ERR_Member_Not_Initialized, 1250, 0, "Constructor does not initialize member variable in all cases") \
    X(ZCL_ERR_Import_Not_Resolved, 1251, 0, "Unable to resolve specified import") \
    X(ZCL_ERR_Not_An_Accessor_Signature, 1252, 0, "Function signature not suitable for 'accessor'") \
    X(ZCL_ERR_No_Suitable_Accessor, 1253, 0, "No suitable accessor defined") \
    X(ZCL_ERR_Function_Kind_Conflict, 1254, 0, "Function redefined, different function types") \
    X(ZCL_ERR_Fatal_Error, 1255, 0, "Fatal error") \
    X(ZCL_ERR_Not_A_Type, 1256, 0, "Not a type declaration") \
    X(ZCL_ERR_Ambiguous_Function_Call, 1257, 0, "Ambiguous function call") \
    X(ZCL_ERR_Binding_Generator_Failed, 1258, 0, "Error while running native binding code generator") \
    X(ZCL_ERR_Return_In_Cofunction, 1259, 0, "Cannot use 'return' in cofunction, use 'yield'") \
    X(ZCL_ERR_Yield_Outside_Cofunction, 1260, 0, "Cannot use 'yield' outside of cofunctions") \
    X(ZCL_ERR_Const_Thread, 1261, 0, "Type 'thread' cannot be const") \
    X(ZCL_ERR_Not_An_Exception, 1262, 0, "Class does not implement interface 'exception'") \
    X(ZCL_ERR_Weak_Requires_Reference, 1263, 0, "Modifier 'weak' requires reference type") \
    X(ZCL_ERR_Function_Weak_Conflict, 1264, 0, "Function redefined, inconsistent use of 'weak' modifier") \
    X(ZCL_ERR_Syntax_Error, 1265, 0, "Syntax error in statement") \
    X(ZCL_ERR_Class_Requires_Initialization, 1266, 0, "Class requires explicit initialization") \
    X(ZCL_ERR_No_Default_Constructor, 1267, 0, "Class has no default constructor") \
    X(ZCL_ERR_Constant_Requires_Initialization, 1268, 0, "Constant requires explicit initialization") \
    X(ZCL_ERR_Interface_Is_Native, 1269, 0, "Interface is declared 'pure native' and cannot be implemented in script code") \
    X(ZCL_ERR_Explicit_Not_Allowed, 1270, 0, "Modifier 'explicit' can only be used with constructor and convertor methods") \
    X(ZCL_ERR_Conversion_Requires_Cast, 1271, 0, "Cannot convert, conversion requires type-cast operator") \
    X(ZCL_ERR_Cannot_Compile_Arguments, 1272, 0, "Unable to compile one or more function arguments") \
    X(ZCL_ERR_Array_Of_Array, 1273, 0, "Element type of an array cannot be 'array'") \
    X(ZCL_ERR_Not_An_Interface, 1274, 0, "Type is not an interface") \
    X(ZCL_ERR_Ambiguous_Function_Reference, 1275, 0, "Function reference is ambiguous") \
    X(ZCL_ERR_Invalid_Function_Reference, 1276, 0, "Cannot take function reference from this type of function") \
    X(ZCL_ERR_No_Matching_Delegate, 1277, 0, "No delegate defined that matches function signature") \
    X(ZCL_ERR_Not_Callable, 1278, 0, "Variable is not a delegate or cofunction thread") \
    X(ZCL_ERR_Hybrid_Expected, 1279, 0, "Expected 'hybrid' while defining class constructor") \
    X(ZCL_ERR_Cofunction_In_Native_Type, 1280, 0, "Illegal 'cofunction' in native type") \
    X(ZCL_ERR_Unnamed_Delegate_Argument, 1281, 0, "Delegate does not define a name for all arguments") \
    X(ZCL_ERR_Literal_In_Initializer_Block, 1282, 0, "Anonymous delegate not supported in initializer block") \
    X(ZCL_ERR_Hybrid_Native_Type, 1283, 0, "Hybrid inheritance not supported for native types") \
    X(ZCL_ERR_Unimplemented_Native_Type, 1284, 0, "Illegal use of unimplemented native type") \
    X(ZCL_ERR_Type_Modifier_Conflict, 1285, 0, "Type redefined; inconsistent use of modifiers") \
    X(ZCL_ERR_Character_Value_Too_Large, 1286, 0, "Character value too large in string literal") \
    X(ZCL_ERR_Goto_Without_Clause, 1287, 0, "Goto without clause") \
    X(ZCL_WARN_Conversion_From_Typeless, 1500, 2, "Conversion from typeless to type") \
    X(ZCL_WARN_Cast_To_Typeless, 1501, 1, "Dangerous cast to typeless, L-Value not typeless") \
    X(ZCL_WARN_Conversion_To_Non_Const, 1502, 2, "Implicit conversion to non-const reference") \
    X(ZCL_WARN_Unknown_Option, 1503, 3, "Ignoring unknown compiler option") \
    X(ZCL_WARN_Invalid_Option_Value, 1504, 3, "Ignoring invalid option value") \
    X(ZCL_WARN_Temporary_To_Weak, 1505, 1, "Dangerous assignment of temporary value to weak reference") \
    X(ZCL_WARN_Returns_Weak_Local, 1506, 2, "Function returns weak reference to local variable") \
    X(ZCL_WARN_Member_Hides_Global, 1507, 3, "Member variable hides global variable or function") \
    X(ZCL_WARN_Local_Hides_Global, 1508, 3, "Local variable hides global variable or function") \
    X(ZCL_WARN_Local_Hides_Member, 1509, 3, "Local variable hides member variable or function") \
    X(ZCL_WARN_Unreachable_Code, 1510, 3, "Code is not reachable, function already returned") \
    X(ZCL_WARN_Float_To_Int, 1511, 4, "Conversion from 'float' to 'int', value might get truncated") \
    X(ZCL_WARN_Int_To_Float, 1512, 4, "Conversion from 'int' to 'float', value might get truncated") \
    X(ZCL_WARN_Constant_To_Reference, 1513, 4, "Assigning constant to reference, copying r-value") \
    X(ZCL_WARN_Reference_From_Weak, 1514, 2, "Taking reference from weak reference, the reference to the value remains weak") \
    X(ZCL_WARN_Operator_Without_Effect, 1515, 3, "Operator has no effect") \
    X(ZCL_WARN_Null_To_Value, 1516, 3, "Assigning 'null' to variable that is not a reference") \
    X(ZCL_WARN_Default_Code, 1517, 3, "Function declared but not defined, generating default code") \
    X(ZCL_WARN_Dynamic_String_Conversion, 1518, 2, "Dynamic conversion from typeless to 'string'")
// clang-format on

#define ZCL_DECLARE_CODE(name, code, level, text) inline constexpr int name = code;
ZCL_DIAGNOSTICS(ZCL_DECLARE_CODE)
#undef ZCL_DECLARE_CODE
