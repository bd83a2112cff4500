// The fixed text of a generated binding file. ${field} marks what the generator fills in; the tabs are part of the
// text.
#pragma once

#include <string_view>

namespace zarvel {

// clang-format off
inline constexpr std::string_view kBindingSkeleton =
R"skeleton(//------------------------------------------------------------------------------
// File: ${file}
//------------------------------------------------------------------------------
// This is an automatically created binding code file for Zarvel.
// It allows you to easily bind your external C++ code to the script runtime,
// and to use your external functions and classes from within Zarvel.
//
// For more information, see the native type interface in ziltools.h.
//------------------------------------------------------------------------------

#include <string>

#include "zilapi.h"
#include "ziltools.h"

// TODO: This assumes your external C++ code is in "${class}.h" and your native class is "${class}" (use search/replace to change this if needed)
// TODO: You may have to add more includes before this one to be able to include "${class}.h"
#include "${class}.h"

// TODO: This forward declares your new type proc. Copy this line to the top of the file where you initialize the runtime and register your native types.
ZILEXTERN ZILError bind_${name}_proc(NTLInstance*, ZILLong, ZILLong, ZILUnknown*, ZILUnknown**);

// TODO: You can use this code to register your new type to the runtime:
// ZILError err = ZILRegisterNativeType( pVM, bind_${name}_proc );

//-----------------------------------------------------------------------------------
// function enumeration - this must be kept in sync with the class declaration below.
//-----------------------------------------------------------------------------------

enum {
${enumerators}};

//--------------------------------------------------------------------------------------------
// class declaration string - order of declarations must be kept in sync with the enumeration.
//--------------------------------------------------------------------------------------------

static const ZILChar* kClassDeclaration =
${declarations};

//------------------------------------------------------------------------------
// class info constants
//------------------------------------------------------------------------------

static const ZILChar*	kClassName		=	"${name}"; // The class name that will be used in Zarvel.
${base_constant}static const ZILChar*	kPackageList	=	"${packages}"; // TODO: Add any classes to this list that have to be imported before this one (comma seperated)
static const ZILChar*	kAuthorName		=	"YOUR NAME HERE"; // TODO: You can enter your name here
static const ZILChar*	kAuthorString	=	"${description}"; // TODO: You can enter a description of your native type here
static const ZILChar*	kTimeStamp		=	"${time}"; // TODO: You can enter a build time stamp here
static const ZILChar*	kAuthorVersion	=	"1.0.0.0"; // TODO: You can change the version number here

//------------------------------------------------------------------------------
// forward declare internal functions
//------------------------------------------------------------------------------

static ZILError bind_${name}_Register    (ZILState* pVM);
static ZILError bind_${name}_GetDecl     (ZILUnknown* pDataIn);
static ZILError bind_${name}_New         (NTLInstance* pInst, ${class}** ppObject);
static ZILError bind_${name}_Delete      (NTLInstance* pInst, ${class}* _this);
static ZILError bind_${name}_Mark        (NTLInstance* pInst, ${class}* _this);
static ZILError bind_${name}_CallStatic  (NTLInstance* pInst, ZILLong funcID);
static ZILError bind_${name}_CallMember  (NTLInstance* pInst, ZILLong funcID, ${class}* _this);

//------------------------------------------------------------------------------
// native type proc
//------------------------------------------------------------------------------
// This is the function you need to register with the script runtime.

ZILEXTERN ZILError bind_${name}_proc(NTLInstance* pInst, ZILLong msg, ZILLong param, ZILUnknown* pDataIn, ZILUnknown** ppDataOut)
{
	int result = ZIL_No_Exception;
	switch( msg )
	{
		// runtime messages
		case NTL_Register:				return bind_${name}_Register((ZILState*) pDataIn);
		case NTL_Initialize:			break;
		case NTL_NewObject:				return bind_${name}_New(pInst, (${class}**) ppDataOut);
		case NTL_DestroyObject:			return bind_${name}_Delete(pInst, (${class}*) pDataIn);
		case NTL_MarkHandles:			return bind_${name}_Mark(pInst, (${class}*) pDataIn);
		case NTL_CallStatic:			return bind_${name}_CallStatic(pInst, param);
		case NTL_CallMember:			return bind_${name}_CallMember(pInst, param, (${class}*) pDataIn);
		case NTL_Terminate:				break;
		case NTL_Unregister:			break;
		// class information queries
		case NTL_GetInterfaceVersion:	return NTLRevisionToLong(ZIL_TYPE_INTERFACE_VERSION);
		case NTL_GetAuthorVersion:		return NTLRevisionToLong(kAuthorVersion);
		case NTL_GetClassName:			(*(const ZILChar**) ppDataOut) = kClassName; break;
${base_case}		case NTL_GetPackageString:		(*(const ZILChar**) ppDataOut) = kPackageList; break;
		case NTL_GetDeclString:			return bind_${name}_GetDecl(pDataIn);
		case NTL_GetBuildTimeStamp:		(*(const ZILChar**) ppDataOut) = kTimeStamp; break;
		case NTL_GetAuthorName:			(*(const ZILChar**) ppDataOut) = kAuthorName; break;
		case NTL_GetAuthorString:		(*(const ZILChar**) ppDataOut) = kAuthorString; break;
		// return error on unknown messages
		default:						result = ZIL_ERR_Unsupported_Native_Call; break;
	}
	return result;
}

//------------------------------------------------------------------------------
// bind_${name}_Register
//------------------------------------------------------------------------------

static ZILError bind_${name}_Register(ZILState* pVM)
{
	// If your type library consists of multiple related classes, you could register any helper classes here.
	// That way your application only needs to register the main class to the script runtime.
	// ZILError err = ZILRegisterNativeType(pVM, bind_MyHelperClass_proc);
	return ZIL_No_Exception;
}

//------------------------------------------------------------------------------
// bind_${name}_GetDecl
//------------------------------------------------------------------------------

static ZILError bind_${name}_GetDecl(ZILUnknown* pDataIn)
{
	// Dynamically build the class declaration
	NTLDeclareVerbatim(pDataIn, kClassDeclaration); // add the static part of the class declaration
${constants}	return ZIL_No_Exception;
}

//------------------------------------------------------------------------------
// bind_${name}_New
//------------------------------------------------------------------------------

static ZILError bind_${name}_New(NTLInstance* pInst, ${class}** ppObject)
{
${new}	return ZIL_No_Exception;
}

//------------------------------------------------------------------------------
// bind_${name}_Delete
//------------------------------------------------------------------------------

static ZILError bind_${name}_Delete(NTLInstance* pInst, ${class}* _this)
{
${delete}	return ZIL_No_Exception;
}

//------------------------------------------------------------------------------
// bind_${name}_Mark
//------------------------------------------------------------------------------

static ZILError bind_${name}_Mark(NTLInstance* pInst, ${class}* _this)
{
	// TODO: Add the function below to your class if you want to use the garbage collector.
	// The garbage collector will call this to mark all objects that are not garbage.
	// Call NTLMarkHandle() for all ZILHandle pointers your class owns.

	// _this->MarkHandles(NTLInstanceGetVM(pInst));  // TODO: Uncomment and implement if you want to use GC.
	return ZIL_No_Exception;
}

//------------------------------------------------------------------------------
// bind_${name}_CallStatic
//------------------------------------------------------------------------------

static ZILError bind_${name}_CallStatic(NTLInstance* pInst, ZILLong funcID)
{
${call_static}}

//------------------------------------------------------------------------------
// bind_${name}_CallMember
//------------------------------------------------------------------------------

static ZILError bind_${name}_CallMember(NTLInstance* pInst, ZILLong funcID, ${class}* _this)
{
${call_member}}

)skeleton";

// The body of a function that dispatches calls.
inline constexpr std::string_view kBindingDispatcher =
R"skeleton(	ZILError error = ZIL_No_Exception;
	ZILState* ps = NTLInstanceGetVM(pInst);		// get pointer to VM
	ZILLong thisID = NTLInstanceTypeID(pInst);	// get the type-id of this class
	switch( funcID )
	{
${cases}		default:
		{
			error = ZIL_ERR_Invalid_Function_Index;
			break;
		}
	}
	return error;
)skeleton";
// clang-format on

}  // namespace zarvel
