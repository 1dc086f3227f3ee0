// Public path of the company-logo field; the component lives in components/CompanyLogoUpload.
export { CompanyLogoUpload } from "@/components/CompanyLogoUpload";
